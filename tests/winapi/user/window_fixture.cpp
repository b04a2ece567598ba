// The recording window class of the window manager's tests.
#include "winapi/user/window_fixture.h"

#include <algorithm>
#include <map>

#include "winapi_testing.h"

namespace window_test {
namespace {

// Guards `entries`, which window procedures on different threads may fill at the same time.
std::mutex log_lock;
std::vector<recorded> entries;
// One hook for each thread, so it needs no lock. It answers for windows whose procedure runs on
// the thread that set it, whichever thread sent the message.
thread_local answer thread_answer;

// Records first and answers afterwards, so a message sent while another is handled stands after it
// in the log. The lock ends with the inner block because the hook and DefWindowProcW may send
// messages that come back here; std::mutex is not recursive, and holding it would deadlock.
LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  {
    std::lock_guard<std::mutex> guard(log_lock);
    entries.push_back({hwnd, message, wparam, lparam});
  }
  // An empty optional passes the message on to DefWindowProcW, while an optional holding 0 is a
  // real answer.
  if (thread_answer)
    if (std::optional<LRESULT> r = thread_answer(hwnd, message, wparam, lparam)) return *r;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

// Hands out a copy made under the lock, so a caller can walk it, or send messages meanwhile,
// without the list changing beneath it.
std::vector<recorded> log() {
  std::lock_guard<std::mutex> guard(log_lock);
  return entries;
}

void clear_log() {
  std::lock_guard<std::mutex> guard(log_lock);
  entries.clear();
}

std::vector<UINT> messages(HWND hwnd) {
  std::vector<UINT> out;
  for (const recorded& r : log())
    if (!hwnd || r.hwnd == hwnd) out.push_back(r.message);
  return out;
}

std::vector<std::pair<HWND, UINT>> sequence() {
  std::vector<std::pair<HWND, UINT>> out;
  for (const recorded& r : log()) out.emplace_back(r.hwnd, r.message);
  return out;
}

// nullptr makes an empty function, which the procedure tests for before it calls.
void set_answer(answer a) { thread_answer = std::move(a); }

LPCWSTR class_name() {
  // The static initialiser runs once per process, even with several threads calling, so the class
  // is registered a single time.
  static const bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = recording_proc;
    // Room for two 8-byte values in each window, at offsets 0 and 8.
    cls.cbWndExtra = 16;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    cls.lpszClassName = u"velko-test-window";
    return RegisterClassExW(&cls) != 0;
  }();
  (void)registered;
  return u"velko-test-window";
}

// Turns edges into a position and a size: the default {100, 100, 500, 400} gives a window of 400 x
// 300. Calling class_name() here registers the class before its first use.
HWND make_window(DWORD style, RECT r, HWND parent, DWORD ex_style, void* param) {
  return CreateWindowExW(ex_style, class_name(), u"test", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         parent, nullptr, nullptr, param);
}

// PeekMessageW does not wait, so an empty queue ends the loop. WM_QUIT is returned in the list but
// not dispatched, and what follows it stays queued. TranslateMessage is not called, so key
// messages make no WM_CHAR here.
std::vector<MSG> pump() {
  std::vector<MSG> taken;
  MSG msg;
  // A bound, so that a window that never validates cannot keep a test here.
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    taken.push_back(msg);
    if (msg.message == WM_QUIT) break;
    DispatchMessageW(&msg);
  }
  return taken;
}

std::string names(const std::vector<UINT>& messages) {
  static const std::map<UINT, const char*> known = {
      {WM_CREATE, "CREATE"}, {WM_DESTROY, "DESTROY"}, {WM_MOVE, "MOVE"}, {WM_SIZE, "SIZE"},
      {WM_ENABLE, "ENABLE"}, {WM_SETTEXT, "SETTEXT"}, {WM_GETTEXT, "GETTEXT"}, {WM_PAINT, "PAINT"},
      {WM_CLOSE, "CLOSE"}, {WM_QUIT, "QUIT"}, {WM_ERASEBKGND, "ERASEBKGND"}, {WM_SHOWWINDOW, "SHOWWINDOW"},
      {WM_GETMINMAXINFO, "GETMINMAXINFO"}, {WM_WINDOWPOSCHANGING, "WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WINDOWPOSCHANGED"}, {WM_STYLECHANGING, "STYLECHANGING"},
      {WM_STYLECHANGED, "STYLECHANGED"}, {WM_NCCREATE, "NCCREATE"}, {WM_NCDESTROY, "NCDESTROY"},
      {WM_NCCALCSIZE, "NCCALCSIZE"}, {WM_NCHITTEST, "NCHITTEST"}, {WM_SETCURSOR, "SETCURSOR"},
      {WM_TIMER, "TIMER"}, {WM_SYSCOMMAND, "SYSCOMMAND"}, {WM_PARENTNOTIFY, "PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_PRINTCLIENT, "PRINTCLIENT"}, {WM_USER, "USER"},
      {WM_USER + 1, "USER+1"}, {WM_USER + 2, "USER+2"}, {WM_CHAR, "CHAR"}, {WM_KEYDOWN, "KEYDOWN"},
      {WM_ACTIVATE, "ACTIVATE"}, {WM_SETFOCUS, "SETFOCUS"}, {WM_KILLFOCUS, "KILLFOCUS"},
      {WM_ACTIVATEAPP, "ACTIVATEAPP"}, {WM_CANCELMODE, "CANCELMODE"}, {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
      {WM_CONTEXTMENU, "CONTEXTMENU"}, {WM_NCPAINT, "NCPAINT"}, {WM_NCACTIVATE, "NCACTIVATE"},
      {WM_NCMOUSEMOVE, "NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "NCLBUTTONDBLCLK"}, {WM_NCRBUTTONUP, "NCRBUTTONUP"}, {WM_KEYUP, "KEYUP"},
      {WM_SYSKEYDOWN, "SYSKEYDOWN"}, {WM_SYSKEYUP, "SYSKEYUP"}, {WM_SYSCHAR, "SYSCHAR"},
      {WM_MOUSEMOVE, "MOUSEMOVE"}, {WM_LBUTTONDOWN, "LBUTTONDOWN"}, {WM_LBUTTONUP, "LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "RBUTTONDOWN"}, {WM_RBUTTONUP, "RBUTTONUP"},
      {WM_RBUTTONDBLCLK, "RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "MBUTTONDOWN"}, {WM_MBUTTONUP, "MBUTTONUP"},
      {WM_XBUTTONDOWN, "XBUTTONDOWN"}, {WM_XBUTTONUP, "XBUTTONUP"}, {WM_XBUTTONDBLCLK, "XBUTTONDBLCLK"},
      {WM_MOUSEWHEEL, "MOUSEWHEEL"}, {WM_MOUSEHWHEEL, "MOUSEHWHEEL"}, {WM_ENTERSIZEMOVE, "ENTERSIZEMOVE"},
      {WM_EXITSIZEMOVE, "EXITSIZEMOVE"}, {WM_MOVING, "MOVING"}, {WM_ENTERMENULOOP, "ENTERMENULOOP"},
      {WM_EXITMENULOOP, "EXITMENULOOP"}, {WM_INITMENU, "INITMENU"}, {WM_INITMENUPOPUP, "INITMENUPOPUP"},
      {WM_MENUSELECT, "MENUSELECT"}, {WM_COMMAND, "COMMAND"}, {WM_VSCROLL, "VSCROLL"}, {WM_HSCROLL, "HSCROLL"},
  };
  std::string out;
  for (UINT m : messages) {
    // A number without a name is written in decimal, so an unlisted message still shows in the
    // comparison.
    auto it = known.find(m);
    out += (out.empty() ? "" : " ") + (it == known.end() ? std::to_string(m) : std::string(it->second));
  }
  return out;
}

const recorded* last_of(HWND hwnd, UINT message) {
  // One static copy serves every call, whatever window it asks for. Each match overwrites it,
  // which leaves the last one; without a match the answer stays null.
  static recorded found;
  const recorded* at = nullptr;
  for (const recorded& r : log())
    if (r.hwnd == hwnd && r.message == message) found = r, at = &found;
  return at;
}

std::string story(const std::vector<HWND>& windows, std::initializer_list<UINT> left_out) {
  std::string out;
  for (const recorded& r : log()) {
    if (std::find(left_out.begin(), left_out.end(), r.message) != left_out.end()) continue;
    auto at = std::find(windows.begin(), windows.end(), r.hwnd);
    if (at == windows.end()) continue;
    // The letter is the window's index counted from 'A': with {a, b} given, WM_SIZE to b reads
    // "B:SIZE".
    out += (out.empty() ? "" : " ") + std::string(1, char('A' + (at - windows.begin()))) + ":" + names({r.message});
  }
  return out;
}

// The order matters: the old hook is removed before pump() dispatches leftovers that could reach
// it, and the log is cleared last because pump() itself adds to it.
void WindowTest::SetUp() {
  winapi_testing::use_manual_clock(true);
  winapi_testing::reset_input();
  set_answer(nullptr);
  pump();  // what earlier tests of this process left in the queue
  clear_log();
}

// Windows are not destroyed here; each test destroys its own.
void WindowTest::TearDown() {
  set_answer(nullptr);
  winapi_testing::reset_monitors();
  winapi_testing::use_manual_clock(false);
}

}  // namespace window_test
