// The SDL display: SDL2 is driven from one display thread. Window threads only record what
// changed and wake it with an SDL user event; it then shows, moves, retitles and presents the
// top-level windows (their client areas, children composed in) and routes the events of each
// native window to the queue of the thread that owns the window: a close becomes a posted
// WM_SYSCOMMAND(SC_CLOSE), pointer motion moves the cursor position.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/text.h"
#include "display/backing_image.h"
#include "display/displays.h"
#include "user/cursor_position.h"
#include "user/window_object.h"

namespace winapi::display {
namespace {

// A copy of what the display thread needs from a window, so that SDL can be called after the
// window lock is released. The defaults describe a window that no longer exists.
struct window_view {
  bool exists = false;
  bool visible = false;
  RECT client{};
  std::u16string title;
};

window_view view_of(HWND hwnd) {
  window_view v;
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  if (!w) return v;
  v.exists = true;
  // A minimized window counts as hidden even while it keeps WS_VISIBLE.
  v.visible = (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE);
  v.client = user::client_screen_rect(*w);
  v.title = w->text;
  return v;
}

class sdl_display_impl final : public display {
 public:
  const char* name() const override { return "sdl"; }

  void window_changed(HWND hwnd) override { request(changed_, hwnd); }
  void window_destroyed(HWND hwnd) override { request(destroyed_, hwnd); }
  void window_presented(HWND hwnd) override { request(presented_, hwnd); }
  int native_window_count() const override { return count_.load(); }

 private:
  // Called on window threads. The sets merge repeats: ten presents of one window before the
  // display thread wakes leave one entry. The handle goes in before the wake, so the event always
  // finds it there.
  void request(std::set<HWND>& into, HWND hwnd) {
    start();
    {
      std::lock_guard<std::mutex> guard(lock_);
      into.insert(hwnd);
    }
    wake();
  }

  // The first request starts the thread and waits until the event type is registered or start-up
  // has failed, since wake() needs that type.
  void start() {
    std::call_once(started_, [this] {
      std::thread([this] { run(); }).detach();
      std::unique_lock<std::mutex> guard(lock_);
      ready_.wait(guard, [this] { return wake_event_ != 0 || failed_; });
    });
  }

  void wake() {
    // Still zero when SDL could not be initialised: no loop is running to receive the event.
    if (!wake_event_) return;
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }

  void run() {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (ok) wake_event_ = SDL_RegisterEvents(1);
      failed_ = !ok || wake_event_ == Uint32(-1);
    }
    ready_.notify_all();
    if (failed_) return;
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
      if (e.type == wake_event_) serve_requests();
      else route(e);
    }
  }

  // Swapping the sets out keeps the lock short, so window threads do not wait for SDL calls.
  // Destroyed handles go first, so a handle that is also in the changed set is looked up afresh;
  // presents go last, when follow() has already made the native windows they draw to.
  void serve_requests() {
    std::set<HWND> changed, destroyed, presented;
    {
      std::lock_guard<std::mutex> guard(lock_);
      changed.swap(changed_);
      destroyed.swap(destroyed_);
      presented.swap(presented_);
    }
    for (HWND h : destroyed) forget(h);
    for (HWND h : changed) follow(h);
    for (HWND h : presented) present(h);
  }

  void forget(HWND hwnd) {
    auto it = natives_.find(hwnd);
    // A window that was never shown has no native one.
    if (it == natives_.end()) return;
    SDL_DestroyWindow(it->second);
    natives_.erase(it);
    --count_;
  }

  // Makes the native window match the window: shown, placed and titled.
  void follow(HWND hwnd) {
    window_view v = view_of(hwnd);
    if (!v.exists) return forget(hwnd);
    // An empty client area still gets a 1 by 1 native window, as SDL wants positive sizes.
    int w = std::max<int>(1, v.client.right - v.client.left), h = std::max<int>(1, v.client.bottom - v.client.top);
    auto it = natives_.find(hwnd);
    if (it == natives_.end()) {
      // The native window is made when the window is first seen visible; hiding it later keeps it
      // for the next show.
      if (!v.visible) return;
      // Created hidden, so it appears only once title, place and size are set below.
      SDL_Window* native = SDL_CreateWindow(to_utf8(v.title).c_str(), v.client.left, v.client.top, w, h,
                                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
      if (!native) return;
      it = natives_.emplace(hwnd, native).first;
      ++count_;
    }
    SDL_Window* native = it->second;
    SDL_SetWindowTitle(native, to_utf8(v.title).c_str());
    SDL_SetWindowPosition(native, v.client.left, v.client.top);
    SDL_SetWindowSize(native, w, h);
    if (v.visible) SDL_ShowWindow(native);
    else SDL_HideWindow(native);
    // Resizing invalidates SDL's window surface, so the pixels are drawn again.
    present(hwnd);
  }

  void present(HWND hwnd) {
    auto it = natives_.find(hwnd);
    if (it == natives_.end()) return;
    image img = window_image(hwnd, true);
    SDL_Surface* target = SDL_GetWindowSurface(it->second);
    if (!target || img.width <= 0) return;
    // The surface borrows the image's pixels without copying, so `img` must outlive it. Rows are
    // packed at four bytes a pixel: a width of 200 gives a pitch of 800.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32,
                                                             img.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    // Copies the pixels as they are; blending would mix them by alpha with what the target held
    // before.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(it->second);
  }

  HWND owner_of(Uint32 window_id) {
    for (auto& [hwnd, native] : natives_)
      if (SDL_GetWindowID(native) == window_id) return hwnd;
    // Events may arrive after forget() has dropped their window; route() ignores those.
    return nullptr;
  }

  void route(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
      HWND hwnd = owner_of(e.window.windowID);
      if (!hwnd) return;
      // Only posts the request: the native window stays until the window's own destruction is
      // reported.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) present(hwnd);
    } else if (e.type == SDL_MOUSEMOTION) {
      HWND hwnd = owner_of(e.motion.windowID);
      if (!hwnd) return;
      window_view v = view_of(hwnd);
      // Motion is relative to the native window, which sits at the client origin: a client at
      // (100, 50) and motion (10, 5) give (110, 55).
      user::set_cursor_position({v.client.left + e.motion.x, v.client.top + e.motion.y});
    }
  }

  std::once_flag started_;
  std::mutex lock_;
  std::condition_variable ready_;
  Uint32 wake_event_ = 0;
  bool failed_ = false;
  std::set<HWND> changed_, destroyed_, presented_;
  std::map<HWND, SDL_Window*> natives_;  // display thread only
  // Atomic because native_window_count() reads it from other threads without the lock.
  std::atomic<int> count_{0};
};

}  // namespace

display& sdl_display() {
  static auto* instance = new sdl_display_impl;  // its thread runs until the process ends
  return *instance;
}

}  // namespace winapi::display
