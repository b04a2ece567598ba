// The SDL display: SDL2 is driven from one display thread. Window threads only record what
// changed and wake it with an SDL user event; it then shows, moves, retitles and presents the
// top-level windows (their client areas, children composed in, under their menu bars; layered
// windows as shaped windows showing their layered picture), shows the cursor, and routes the
// events of each native window: a close becomes a posted WM_SYSCOMMAND(SC_CLOSE), keys (by scan
// code), pointer motion, buttons and the wheel become device input for the thread that receives
// it (not the mouse SDL makes of fingers: the fingers come as pointer contacts), and a window
// taking the keyboard focus becomes the foreground window unless it refuses activation.
// Characters come from the keys, through TranslateMessage; an input method's editing and
// committed text become input-method steps (sdl_text_input.cpp), and the candidate area the
// window asks for goes to SDL_SetTextInputRect. The desktop clipboard's text is read and given
// on the display thread, and files and text that other programs drop are offered to the drop
// target under the pointer. Its monitors are SDL's displays.
// On X, a native window that another client destroyed makes the display's requests fail: the
// error handler keeps the process alive, and the window is destroyed on its own thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "base/text.h"
#include "display/backing_image.h"
#include "display/displays.h"
#include "display/native_picture.h"
#include "display/sdl_calls.h"
#include "display/sdl_cursors.h"
#include "display/sdl_drops.h"
#include "display/sdl_keys.h"
#include "display/sdl_text_input.h"
#include "display/x11/x_errors.h"
#include "message/device_input.h"
#include "message/pointer_input.h"
#include "user/cursor_position.h"
#include "user/window_object.h"

namespace winapi::display {
namespace {

struct window_view {
  bool exists = false;
  bool visible = false;
  bool layered = false;
  RECT at{};  // the native window's place
  std::u16string title;
};

window_view view_of(HWND hwnd) {
  window_view v;
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  if (!w) return v;
  v.exists = true;
  v.visible = (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE);
  v.layered = w->ex_style & WS_EX_LAYERED;
  v.at = native_rect(*w);
  v.title = w->text;
  return v;
}

class sdl_display_impl final : public display {
 public:
  const char* name() const override { return "sdl"; }

  void window_changed(HWND hwnd) override { request(changed_, hwnd); }
  void window_destroyed(HWND hwnd) override { request(destroyed_, hwnd); }
  void window_presented(HWND hwnd) override { request(presented_, hwnd); }
  void window_lost(HWND hwnd) override { request(lost_, hwnd); }
  int native_window_count() const override { return count_.load(); }

  std::vector<monitor_area> monitors() override {
    start();
    std::lock_guard<std::mutex> guard(lock_);
    return monitors_;
  }

  void show_cursor(HCURSOR cursor) override {
    start();
    {
      std::lock_guard<std::mutex> guard(lock_);
      cursor_ = cursor;
      cursor_changed_ = true;
    }
    wake();
  }

  bool push_native_input(HWND hwnd, const native_input& in) override {
    Uint32 id;
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = ids_.find(hwnd);
      if (it == ids_.end()) return false;
      id = it->second;
    }
    SDL_Event e = native_event(in, id, view_of(hwnd).at);
    if (SDL_PushEvent(&e) != 1) return false;
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) push_mouse_of_finger(in, id);
    return true;
  }

  void set_text_input_rect(HWND hwnd, const RECT& client) override {
    RECT area = client;
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
    HWND top = GetAncestor(hwnd, GA_ROOT);
    window_view v = view_of(top ? top : hwnd);
    SDL_Rect r{area.left - v.at.left, area.top - v.at.top, std::max<int>(1, area.right - area.left),
               std::max<int>(1, area.bottom - area.top)};
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!wake_event_ || failed_) return;
      tasks_.push_back([r] { SDL_SetTextInputRect(&r); });
    }
    wake();
  }

  image native_pixels(HWND hwnd) override {
    return on_display_thread<image>([this, hwnd] { return read_native(hwnd); }, {});
  }

  // The clipboard's text lives with SDL's video subsystem: read and given on the display
  // thread, which also serves other programs' requests for it.
  bool read_clipboard_text(std::string& out) override {
    start();
    auto text = on_display_thread<std::pair<bool, std::string>>(
        [] {
          std::pair<bool, std::string> answer{false, {}};
          if (!SDL_HasClipboardText()) return answer;
          if (char* t = SDL_GetClipboardText()) {
            answer = {true, t};
            SDL_free(t);
          }
          return answer;
        },
        {false, {}});
    out = std::move(text.second);
    return text.first;
  }

  void write_clipboard_text(const std::string& text) override {
    start();
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!wake_event_ || failed_) return;
      tasks_.push_back([text] { SDL_SetClipboardText(text.c_str()); });
    }
    wake();
  }

 private:
  // Runs the work on the display thread and waits up to 5 seconds for its answer.
  template <class R, class F>
  R on_display_thread(F work, R fallback) {
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    std::future<R> result = task->get_future();
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!wake_event_ || failed_) return fallback;
      tasks_.push_back([task] { (*task)(); });
    }
    wake();
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return fallback;
    return result.get();
  }

  void request(std::set<HWND>& into, HWND hwnd) {
    start();
    {
      std::lock_guard<std::mutex> guard(lock_);
      into.insert(hwnd);
    }
    wake();
  }

  void start() {
    std::call_once(started_, [this] {
      std::thread([this] { run(); }).detach();
      std::unique_lock<std::mutex> guard(lock_);
      ready_.wait(guard, [this] { return wake_event_ != 0 || failed_; });
    });
  }

  void wake() {
    if (!wake_event_) return;
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }

  void run() {
    // The windows show pictures made on the CPU: a GPU renderer behind each window surface
    // only costs its making (about 10 ms per window under Mesa, before a popup's first frame).
    // A choice made in the environment stands.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    // Compositions longer than an event's 32 bytes come whole.
    setenv("SDL_IME_SUPPORT_EXTENDED_TEXT", "1", 0);
    // SIGINT and SIGTERM keep their meaning (user/ending_signals.h): SDL's own handlers would
    // turn them into a quit event that no window reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    bool ok = sdl_loaded() && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (ok) wake_event_ = SDL_RegisterEvents(1);
      failed_ = !ok || wake_event_ == Uint32(-1);
      if (!failed_) monitors_ = screen_monitors();
    }
    ready_.notify_all();
    if (failed_) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11") watch_x_errors();
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
      if (e.type == wake_event_) serve_requests();
      else route(e);
      drop_lost_windows();
    }
  }

  // The screens SDL reports (its first is the primary one), each with its usable part, or all of
  // it where the windowing system tells none.
  static std::vector<monitor_area> screen_monitors() {
    std::vector<monitor_area> found;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect bounds, usable;
      if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) continue;
      if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = bounds;
      found.push_back({rect_of(bounds), rect_of(usable)});
    }
    return found;
  }

  static RECT rect_of(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

  // Windows that X errors named: another client destroyed them.
  void drop_lost_windows() {
    for (unsigned long id : take_x_error_resources()) {
      auto it = x_windows_.find(id);
      if (it != x_windows_.end()) lose(it->second);
    }
  }

  // The window stays without a native window until its thread has destroyed it.
  void lose(HWND hwnd) {
    if (!natives_.count(hwnd)) return;
    forget(hwnd);
    lost_windows_.insert(hwnd);
    PostMessageW(hwnd, native_window_lost_message(), 0, 0);
  }

  void serve_requests() {
    std::set<HWND> changed, destroyed, presented, lost;
    std::vector<std::function<void()>> tasks;
    bool cursor_changed;
    HCURSOR cursor;
    {
      std::lock_guard<std::mutex> guard(lock_);
      tasks.swap(tasks_);
      changed.swap(changed_);
      destroyed.swap(destroyed_);
      presented.swap(presented_);
      lost.swap(lost_);
      cursor_changed = cursor_changed_;
      cursor = cursor_;
      cursor_changed_ = false;
    }
    for (HWND h : lost) lose(h);
    for (HWND h : destroyed) {
      forget(h);
      lost_windows_.erase(h);
    }
    for (HWND h : changed) follow(h);
    for (HWND h : presented) present(h);
    if (cursor_changed) cursors_.show(cursor);
    for (auto& task : tasks) task();
  }

  void forget(HWND hwnd) {
    auto it = natives_.find(hwnd);
    if (it == natives_.end()) return;
    std::erase_if(x_windows_, [hwnd](const auto& entry) { return entry.second == hwnd; });
    SDL_DestroyWindow(it->second);
    natives_.erase(it);
    shapes_.erase(hwnd);
    {
      std::lock_guard<std::mutex> guard(lock_);
      ids_.erase(hwnd);
    }
    --count_;
  }

  // Makes the native window match the window: shown, placed and titled.
  void follow(HWND hwnd) {
    window_view v = view_of(hwnd);
    if (!v.exists) return forget(hwnd);
    if (lost_windows_.count(hwnd)) return;
    int w = std::max<int>(1, v.at.right - v.at.left), h = std::max<int>(1, v.at.bottom - v.at.top);
    auto it = natives_.find(hwnd);
    if (it == natives_.end()) {
      if (!v.visible) return;
      SDL_Window* native = create_native(v, w, h);
      if (!native) return;
      it = natives_.emplace(hwnd, native).first;
      if (unsigned long x_window = x_window_of(native)) x_windows_[x_window] = hwnd;
      {
        std::lock_guard<std::mutex> guard(lock_);
        ids_[hwnd] = SDL_GetWindowID(native);
      }
      ++count_;
    }
    SDL_Window* native = it->second;
    SDL_SetWindowTitle(native, to_utf8(v.title).c_str());
    SDL_SetWindowPosition(native, v.at.left, v.at.top);
    SDL_SetWindowSize(native, w, h);
    if (v.visible) SDL_ShowWindow(native);
    else SDL_HideWindow(native);
    present(hwnd);
  }

  // A layered window gets a shaped native window where the video driver shapes windows (not
  // the dummy driver): elsewhere its shape is kept but not applied.
  static SDL_Window* create_native(const window_view& v, int w, int h) {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    std::string title = to_utf8(v.title);
    if (v.layered)
      if (SDL_Window* shaped = SDL_CreateShapedWindow(title.c_str(), v.at.left, v.at.top, w, h, flags)) return shaped;
    return SDL_CreateWindow(title.c_str(), v.at.left, v.at.top, w, h, flags);
  }

  void present(HWND hwnd) {
    auto it = natives_.find(hwnd);
    if (it == natives_.end()) return;
    native_picture picture = native_picture_of(hwnd);
    image& img = picture.pixels;
    SDL_Surface* target = SDL_GetWindowSurface(it->second);
    if (!target || img.width <= 0 || img.height <= 0) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32,
                                                             img.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (picture.shaped) shape(it->second, hwnd, img, source);
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(it->second);
  }

  // The shape of a layered picture: the pixels with any alpha.
  void shape(SDL_Window* native, HWND hwnd, const image& img, SDL_Surface* source) {
    image& mask = shapes_[hwnd];
    mask = img;
    for (uint32_t& p : mask.pixels) p = (p >> 24) ? 0xFFFFFFFFu : 0;
    if (!SDL_IsShapedWindow(native)) return;
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 1;
    SDL_SetWindowShape(native, source, &mode);
  }

  // The window surface as ARGB, cut by the shape.
  image read_native(HWND hwnd) {
    image out;
    auto it = natives_.find(hwnd);
    SDL_Surface* surface = it == natives_.end() ? nullptr : SDL_GetWindowSurface(it->second);
    SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    auto shape = shapes_.find(hwnd);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        uint32_t p = static_cast<const uint32_t*>(argb->pixels)[size_t(y) * size_t(argb->pitch / 4) + size_t(x)];
        size_t at = size_t(y) * size_t(out.width) + size_t(x);
        bool inside = shape == shapes_.end() || (at < shape->second.pixels.size() && shape->second.width == out.width &&
                                                 shape->second.pixels[at]);
        out.pixels[at] = inside ? (p | 0xFF000000u) : 0;
      }
    SDL_FreeSurface(argb);
    return out;
  }

  HWND owner_of(Uint32 window_id) {
    for (auto& [hwnd, native] : natives_)
      if (SDL_GetWindowID(native) == window_id) return hwnd;
    return nullptr;
  }

  static SDL_Event native_event(const native_input& in, Uint32 id, RECT native_place) {
    SDL_Event e{};
    switch (in.what) {
      case native_input::kind::key:
        e.type = in.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.keysym.scancode = SDL_Scancode(in.code);
        break;
      case native_input::kind::motion:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = in.at.x, e.motion.y = in.at.y;
        break;
      case native_input::kind::button:
        e.type = in.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = Uint8(in.code);
        e.button.x = in.at.x, e.button.y = in.at.y;
        break;
      case native_input::kind::focus:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
      case native_input::kind::drop_file:
      case native_input::kind::drop_text:
        e.type = in.what == native_input::kind::drop_file ? SDL_DROPFILE : SDL_DROPTEXT;
        e.drop.windowID = id;
        e.drop.file = SDL_strdup(in.text.c_str());
        break;
      case native_input::kind::drop_complete:
        e.type = SDL_DROPCOMPLETE;
        e.drop.windowID = id;
        break;
      case native_input::kind::finger_down:
      case native_input::kind::finger_motion:
      case native_input::kind::finger_up: {
        e.type = in.what == native_input::kind::finger_down ? SDL_FINGERDOWN
                 : in.what == native_input::kind::finger_up ? SDL_FINGERUP
                                                            : SDL_FINGERMOTION;
        e.tfinger.windowID = id;
        e.tfinger.fingerId = in.code;
        // SDL reports fingers as fractions of the window.
        e.tfinger.x = float(in.at.x) / float(std::max<LONG>(1, native_place.right - native_place.left));
        e.tfinger.y = float(in.at.y) / float(std::max<LONG>(1, native_place.bottom - native_place.top));
        break;
      }
      case native_input::kind::wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.x = in.at.x, e.wheel.y = in.at.y;
        e.wheel.preciseX = float(in.at.x), e.wheel.preciseY = float(in.at.y);
        break;
      case native_input::kind::editing:
        e.type = SDL_TEXTEDITING;
        e.edit.windowID = id;
        in.text.copy(e.edit.text, sizeof e.edit.text - 1);
        e.edit.start = in.code;
        e.edit.length = in.length;
        break;
      case native_input::kind::input:
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        in.text.copy(e.text.text, sizeof e.text.text - 1);
        break;
    }
    return e;
  }

  // What SDL adds to a finger of a touch screen, as it does for the fingers of its video drivers:
  // the mouse at the finger, its left button pressed while the finger is down.
  static void push_mouse_of_finger(const native_input& in, Uint32 id) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = in.at.x, motion.motion.y = in.at.y;
    SDL_PushEvent(&motion);
    if (in.what == native_input::kind::finger_motion) return;
    SDL_Event button{};
    button.type = in.what == native_input::kind::finger_down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = id;
    button.button.which = SDL_TOUCH_MOUSEID;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = in.at.x, button.button.y = in.at.y;
    SDL_PushEvent(&button);
  }

  // The screen point of a position in a native window.
  POINT on_screen(HWND hwnd, int x, int y) {
    window_view v = view_of(hwnd);
    return {v.at.left + x, v.at.top + y};
  }

  static void pointer_at(POINT p) {
    POINT now = user::cursor_position();
    if (p.x != now.x || p.y != now.y) user::mouse_moved(p);
  }

  static UINT button_key(Uint8 button) {
    switch (button) {
      case SDL_BUTTON_LEFT: return VK_LBUTTON;
      case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
      case SDL_BUTTON_RIGHT: return VK_RBUTTON;
      case SDL_BUTTON_X1: return VK_XBUTTON1;
      case SDL_BUTTON_X2: return VK_XBUTTON2;
      default: return 0;
    }
  }

  void route_window_event(HWND hwnd, const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE: PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
      case SDL_WINDOWEVENT_EXPOSED: present(hwnd); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Without a window manager SDL gives every window it shows the focus, and a window
        // manager may too: a window that refuses activation (a popup) leaves the foreground
        // where it was.
        if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetForegroundWindow(hwnd);
        break;
      case SDL_WINDOWEVENT_LEAVE: {
        // The pointer left for a window of another program: follow it there.
        int x, y;
        SDL_GetGlobalMouseState(&x, &y);
        pointer_at({x, y});
        break;
      }
      default: break;
    }
  }

  // A finger as a pointer contact: numbered from 2 (1 is the mouse's); a touchpad's fingers
  // are touchpad contacts, any other device's touch.
  void route_finger(HWND hwnd, const SDL_TouchFingerEvent& f, Uint32 type) {
    window_view v = view_of(hwnd);
    POINT p{v.at.left + LONG(f.x * float(v.at.right - v.at.left)), v.at.top + LONG(f.y * float(v.at.bottom - v.at.top))};
    auto key = std::make_pair(f.touchId, f.fingerId);
    auto it = fingers_.find(key);
    if (it == fingers_.end()) it = fingers_.emplace(key, next_finger_++).first;
    UINT32 id = it->second;
    SDL_TouchDeviceType device = SDL_GetTouchDeviceType(f.touchId);
    bool touchpad = device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
    POINTER_INPUT_TYPE kind = touchpad ? PT_TOUCHPAD : PT_TOUCH;
    user::contact_phase phase = type == SDL_FINGERDOWN ? user::contact_phase::down
                                : type == SDL_FINGERUP ? user::contact_phase::up
                                                       : user::contact_phase::moved;
    if (type == SDL_FINGERUP) fingers_.erase(it);
    user::pointer_changed(id, kind, p, phase);
  }

  static void wheel(float notches, bool horizontal) {
    int delta = int(notches * WHEEL_DELTA);
    if (delta) user::wheel_turned(delta, horizontal);
  }

  void route(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (HWND hwnd = owner_of(e.window.windowID)) route_window_event(hwnd, e.window);
        break;
      // The mouse SDL makes of fingers is left out: the fingers come as contacts, which make the
      // mouse themselves where no window takes them as touch (user/touch_mouse.h).
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (HWND hwnd = owner_of(e.motion.windowID)) pointer_at(on_screen(hwnd, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (HWND hwnd = owner_of(e.button.windowID); hwnd && button_key(e.button.button)) {
          pointer_at(on_screen(hwnd, e.button.x, e.button.y));
          user::mouse_button_changed(button_key(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEWHEEL: {
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        wheel(e.wheel.preciseY * flip, false);
        wheel(e.wheel.preciseX * flip, true);
        break;
      }
      case SDL_TEXTEDITING: text_editing(e.edit.text, e.edit.start, e.edit.length); break;
      case SDL_TEXTEDITING_EXT:
        text_editing(e.editExt.text ? e.editExt.text : "", e.editExt.start, e.editExt.length);
        SDL_free(e.editExt.text);
        break;
      case SDL_TEXTINPUT: text_input(e.text.text); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (unsigned scan = scan_code_of_sdl(e.key.keysym.scancode)) user::key_changed(0, scan, e.type == SDL_KEYDOWN);
        break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        if (e.drop.file) {
          if (e.type == SDL_DROPFILE)
            drops_.add_file(e.drop.file);
          else
            drops_.add_text(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_DROPCOMPLETE: drops_.complete(); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        if (HWND hwnd = owner_of(e.tfinger.windowID)) route_finger(hwnd, e.tfinger, e.type);
        break;
      default: break;
    }
  }

  std::once_flag started_;
  std::mutex lock_;
  std::condition_variable ready_;
  Uint32 wake_event_ = 0;
  bool failed_ = false;
  std::set<HWND> changed_, destroyed_, presented_, lost_;
  std::vector<monitor_area> monitors_;
  std::vector<std::function<void()>> tasks_;  // to run on the display thread
  HCURSOR cursor_ = nullptr;
  bool cursor_changed_ = false;
  std::map<HWND, Uint32> ids_;  // the SDL window ids, for other threads
  std::map<HWND, SDL_Window*> natives_;  // display thread only
  std::map<unsigned long, HWND> x_windows_;  // display thread only: natives_ by X window
  std::set<HWND> lost_windows_;              // display thread only: waiting to be destroyed
  std::map<HWND, image> shapes_;             // display thread only: of layered windows
  sdl_cursors cursors_;                  // display thread only
  sdl_drops drops_;                      // display thread only
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, UINT32> fingers_;  // display thread only
  UINT32 next_finger_ = 2;
  std::atomic<int> count_{0};
};

}  // namespace

display& sdl_display() {
  static auto* instance = new sdl_display_impl;  // its thread runs until the process ends
  return *instance;
}

}  // namespace winapi::display
