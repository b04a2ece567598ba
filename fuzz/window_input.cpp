// Fuzzes the window manager's input on the null display: random sequences of mouse moves,
// buttons, wheel turns, keys and text, capture, focus, activation and enabling into a few
// windows (one of them on a second thread), whose procedures answer WM_MOUSEACTIVATE and
// WM_NCHITTEST as the input says and sometimes take the capture or the focus themselves. After
// every step the focus lies inside the active window; at the end nothing is left behind.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "fuzz_bytes.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

using input = fuzz_bytes;

// How the procedures answer, chosen by the input.
struct answers {
  // These are atomic because input_proc also runs on the second window's thread, which may read an
  // answer while the input's thread changes it.
  std::atomic<LRESULT> mouse_activate{MA_ACTIVATE};
  std::atomic<bool> transparent{false};
  std::atomic<bool> capture_on_press{false};
  std::atomic<HWND> focus_on_set_focus{nullptr};
};
answers how;
thread_local int reacting = 0;  // a reaction that causes messages does not react again

LRESULT CALLBACK input_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // Returned without DefWindowProcW, which would otherwise ask the parent window first, so a
    // child's own answer counts.
    case WM_MOUSEACTIVATE: return how.mouse_activate.load();
    case WM_NCHITTEST:
      // Only windows with a parent or owner turn transparent. HTTRANSPARENT passes the search on
      // to windows underneath in the same thread; the others keep their normal hit test.
      if (how.transparent && GetParent(hwnd)) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      if (how.capture_on_press) SetCapture(hwnd);
      break;
    case WM_SETFOCUS:
      // SetFocus sends WM_SETFOCUS before it returns. Without the counter, a window that hands the
      // focus on could be called again from inside its own reaction, without end.
      if (HWND to = how.focus_on_set_focus.load(); to && !reacting) {
        ++reacting;
        SetFocus(to);
        --reacting;
      }
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A window on its own thread, pumping until the process ends: input for it waits in that
// thread's queue and activation crosses threads.
HWND other_threads_window() {
  static std::atomic<HWND> made{nullptr};
  static std::once_flag once;
  // Made once and shared by all later inputs. The window is created inside the thread because a
  // window belongs to its creator, and only that thread can retrieve its messages. The caller
  // spins until the handle is stored, so null is returned only before creation succeeds, which
  // never happens here.
  std::call_once(once, [] {
    std::thread([] {
      made = CreateWindowExW(0, u"fuzz-input", u"other", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }).detach();
    while (!made) std::this_thread::yield();
  });
  return made;
}

// Handling a message can post further ones, so the limit is what guarantees an end. PeekMessageW
// returns at once on an empty queue, so a short queue ends the loop early.
void pump(int limit) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Points mostly over the windows, sometimes anywhere.
POINT pick_point(input& in) {
  if (in.small(8) == 0) return {LONG(int16_t(in.half())), LONG(int16_t(in.half()))};
  // Even coordinates, x up to 498 and y up to 148, match the area the windows of make_windows
  // cover: together they span 0 to 500 across and 0 to 150 down.
  return {LONG(in.small(250) * 2), LONG(in.small(75) * 2)};
}

UINT pick_key(input& in) {
  static const UINT keys[] = {'A', 'Q', '1', VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_RCONTROL, VK_MENU,
                              VK_RMENU, VK_F4, VK_F10, VK_APPS, VK_RETURN, VK_TAB, VK_ESCAPE, VK_BACK, VK_LEFT,
                              VK_DELETE, VK_CAPITAL, VK_NUMPAD5, VK_DIVIDE, VK_OEM_4, VK_SPACE};
  // Now and then any byte is taken as a key code, including codes that the table leaves out.
  if (in.small(8) == 0) return in.byte();
  return keys[in.small(int(sizeof keys / sizeof *keys))];
}

UINT pick_button(input& in) {
  // The left button is listed twice, so it comes up more often; its press is the one that
  // capture_on_press reacts to.
  static const UINT buttons[] = {VK_LBUTTON, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
  return buttons[in.small(6)];
}

// Null is a deliberate choice, as SetFocus, SetCapture and the others accept or refuse it. The
// list must not be empty because its size is the divisor.
HWND pick(input& in, const std::vector<HWND>& windows) {
  if (in.small(16) == 0) return nullptr;
  return windows[in.byte() % windows.size()];
}

void device_step(input& in) {
  switch (in.small(8)) {
    case 0: case 1: winapi_testing::mouse_move(pick_point(in)); break;
    case 2: winapi_testing::mouse_button(pick_button(in), in.small(2), pick_point(in)); break;
    case 3: winapi_testing::click(pick_point(in), pick_button(in)); break;
    // The remainder keeps its sign, so turns run from -479 to 479: less than four notches of 120
    // either way, and often a fraction of one.
    case 4: winapi_testing::mouse_wheel(int(int16_t(in.half())) % 480, in.small(2), pick_point(in)); break;
    case 5: case 6: winapi_testing::key(pick_key(in), in.small(2), in.small(4) ? 0 : in.half()); break;
    case 7: {
      // The third text lies outside the basic plane, so it arrives as two UTF-16 units, a
      // surrogate pair.
      static const char16_t* texts[] = {u"a", u"\u00e9", u"\U0001F600", u"\r"};
      winapi_testing::type_text(texts[in.small(4)]);
      break;
    }
  }
}

void window_step(input& in, const std::vector<HWND>& windows) {
  // Picked before the operation is known, so the input bytes are used up even by operations that
  // need no window.
  HWND hwnd = pick(in, windows);
  switch (in.small(12)) {
    case 0: SetCapture(hwnd); break;
    case 1: ReleaseCapture(); break;
    case 2: SetFocus(hwnd); break;
    case 3: SetActiveWindow(hwnd); break;
    case 4: SetForegroundWindow(hwnd); break;
    case 5: EnableWindow(hwnd, in.small(2)); break;
    case 6: ShowWindow(hwnd, in.small(2) ? SW_SHOW : in.small(2) ? SW_HIDE : SW_SHOWNOACTIVATE); break;
    case 7: winapi_testing::switch_application(in.small(2)); break;
    case 8: winapi_testing::swap_mouse_buttons(in.small(2)); break;
    case 9: SetCursor(LoadCursorW(nullptr, in.small(2) ? IDC_ARROW : IDC_HAND)); break;
    case 10: {
      // Changes how input_proc answers from here on. The focus target may be any window of the
      // list, including the one on the other thread, or null for no reaction.
      static const LRESULT activations[] = {MA_ACTIVATE, MA_ACTIVATEANDEAT, MA_NOACTIVATE, MA_NOACTIVATEANDEAT};
      how.mouse_activate = activations[in.small(4)];
      how.transparent = in.small(4) == 0;
      how.capture_on_press = in.small(2);
      how.focus_on_set_focus = in.small(4) == 0 ? pick(in, windows) : nullptr;
      break;
    }
    case 11: winapi_testing::advance_clock(in.small(4) ? in.small(8) * 100 : 0); break;
  }
}

// The focus is this thread's, and inside the active window.
void check_model() {
  HWND focus = GetFocus();
  HWND active = GetActiveWindow();
  // GA_ROOT follows parents but not owners. Focus in the nested child windows[2] therefore needs
  // windows[0] active, while the owned popup windows[4] is its own root. No focus at all is
  // allowed, whatever is active.
  if (focus && GetAncestor(focus, GA_ROOT) != active) std::abort();
  if (HWND capture = GetCapture(); capture && !IsWindow(capture)) std::abort();
}

std::vector<HWND> make_windows(input& in) {
  // Takes edges and passes sizes: {10, 10, 90, 60} becomes a window of 80 x 50 at 10, 10. For a
  // child the position is relative to its parent; for a popup the parent argument names its owner.
  auto make = [](DWORD style, DWORD ex_style, RECT r, HWND parent) {
    return CreateWindowExW(ex_style, u"fuzz-input", u"w", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, nullptr, nullptr, nullptr);
  };
  std::vector<HWND> out;
  out.push_back(make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 200, 150}, nullptr));
  out.push_back(make(WS_CHILD | WS_VISIBLE, 0, {10, 10, 90, 60}, out[0]));
  out.push_back(make(WS_CHILD | WS_VISIBLE, 0, {5, 5, 40, 30}, out[1]));
  out.push_back(make(WS_POPUP | WS_VISIBLE, in.small(4) == 0 ? WS_EX_NOACTIVATE : 0, {150, 20, 300, 120}, nullptr));
  out.push_back(make(WS_POPUP | WS_VISIBLE, 0, {250, 0, 450, 100}, out[0]));
  // Must stay last, because the cleanup destroys all but the last entry and this window serves
  // later inputs too.
  out.push_back(other_threads_window());
  return out;
}

void setup() {
  winapi_testing::use_manual_clock(true);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  // Without this style a window gets no double-click messages, only a second press.
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = input_proc;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  cls.lpszClassName = u"fuzz-input";
  RegisterClassExW(&cls);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setup(), true);
  (void)ready;
  // The cap bounds the number of steps, and so the time one input can take.
  input in{data, std::min<size_t>(size, 2048)};
  std::vector<HWND> windows = make_windows(in);
  while (in.more()) {
    switch (in.small(4)) {
      case 0: case 1: device_step(in); break;
      case 2: window_step(in, windows); break;
      case 3: pump(in.small(32)); break;
    }
    check_model();
  }
  pump(100000);
  // The reactions are switched off before the teardown, otherwise destroying one window could make
  // another grab the focus or the capture again and upset the final check.
  how.focus_on_set_focus = nullptr;
  how.capture_on_press = false;
  winapi_testing::reset_input();
  ReleaseCapture();
  // Destroying windows[0] takes its children and the popup it owns with it, so the later calls for
  // those handles simply fail. The last entry is skipped.
  for (size_t i = 0; i + 1 < windows.size(); ++i) DestroyWindow(windows[i]);
  pump(100000);
  if (GetFocus() || GetActiveWindow() || GetCapture()) std::abort();
  winapi_testing::advance_clock(1000);
  return 0;
}
