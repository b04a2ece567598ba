// Mouse input at retrieval. The window is the capture's or the one under the cursor, found by
// the hit test (which sends WM_NCHITTEST). Client messages carry the MK_* flags and client
// coordinates as signed 16-bit halves; non-client messages the hit-test code and the screen
// point; wheel messages the flags, the delta in the high word and the screen point. A press
// repeated on the same window within the double-click time and rectangle becomes a double
// click; in client areas only for classes with CS_DBLCLKS.
#include <cstdlib>
#include <mutex>

#include "message/input_cooking.h"
#include "message/thread_queue.h"
#include "user/activation.h"
#include "user/capture.h"
#include "user/hit_test.h"
#include "user/key_state_bytes.h"
#include "user/window_class.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

struct button_messages {
  BYTE button;
  UINT client_down;
  UINT frame_down;  // up is one more, the double click two more
  WORD xbutton;
};

constexpr button_messages button_table[] = {
    {VK_LBUTTON, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, 0},       {VK_RBUTTON, WM_RBUTTONDOWN, WM_NCRBUTTONDOWN, 0},
    {VK_MBUTTON, WM_MBUTTONDOWN, WM_NCMBUTTONDOWN, 0},       {VK_XBUTTON1, WM_XBUTTONDOWN, WM_NCXBUTTONDOWN, XBUTTON1},
    {VK_XBUTTON2, WM_XBUTTONDOWN, WM_NCXBUTTONDOWN, XBUTTON2},
};

const button_messages& messages_of(BYTE button) {
  for (const button_messages& b : button_table)
    if (b.button == button) return b;
  return button_table[0];
}

struct press {
  HWND hwnd = nullptr;
  UINT message = 0;
  POINT pt{};
  DWORD time = 0;
  bool armed = false;  // the next press may make a double click with it
};

// Whether a press makes a double click with the last one; a double click arms no further one.
// Threads cook their own input, so the last press has its own lock.
bool second_press(HWND hwnd, UINT message, POINT pt, DWORD time, bool allowed) {
  static std::mutex lock;
  static press last;
  std::lock_guard<std::mutex> guard(lock);
  bool twice = allowed && last.armed && last.hwnd == hwnd && last.message == message &&
               DWORD(time - last.time) <= GetDoubleClickTime() &&
               std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  last = {hwnd, message, pt, time, !twice};
  return twice;
}

struct target_view {
  bool usable = false;
  std::shared_ptr<thread_queue> queue;
  POINT client{};
  bool double_clicks = false;
};

target_view view_of(HWND hwnd, POINT screen) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w || !really_enabled(*w)) return {};
  return {true, w->queue, screen_to_client(*w, screen), (w->cls->style & CS_DBLCLKS) != 0};
}

void make_message(input_event& e, const target_view& t) {
  MSG& m = e.msg;
  bool client = e.hit == HTCLIENT;
  LPARAM screen = MAKELPARAM(e.pt.x, e.pt.y), local = MAKELPARAM(t.client.x, t.client.y);
  if (e.what == input_event::kind::wheel) {
    m.message = e.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    m.wParam = MAKEWPARAM(e.wparam, WORD(e.delta));
    m.lParam = screen;
    return;
  }
  m.wParam = client ? e.wparam : WPARAM(e.hit);
  m.lParam = client ? local : screen;
  if (e.what == input_event::kind::mouse_move) {
    m.message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    return;
  }
  const button_messages& b = messages_of(e.key);
  UINT down = client ? b.client_down : b.frame_down;
  m.message = e.down ? down : down + 1;
  if (e.down && second_press(m.hwnd, down, e.pt, e.time, !client || t.double_clicks)) m.message = down + 2;
  if (b.xbutton) m.wParam = MAKEWPARAM(WORD(m.wParam), b.xbutton);
}

// A press on a window whose top-level window is not in front; false when the press is eaten.
bool mouse_activate(HWND hwnd, LRESULT hit, UINT message) {
  HWND root;
  bool refuses;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w) return false;
    window& r = root_of(*w);
    root = r.handle;
    refuses = (r.ex_style & WS_EX_NOACTIVATE) != 0;
  }
  if (GetActiveWindow() == root && GetForegroundWindow() == root) return true;
  LRESULT answer = SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(hit, message));
  bool activates = answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT;
  if (activates && !refuses) activate_window(root, WA_CLICKACTIVE, true);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

}  // namespace

cooking_outcome cook_mouse(input_event& e, const thread_queue& me) {
  point_hit hit;
  HWND capture = mouse_capture();
  if (capture) hit = {capture, HTCLIENT};
  else hit = window_at_point(e.pt, {e.hops < 2, true});
  if (!hit.hwnd) return {};
  target_view t = view_of(hit.hwnd, e.pt);
  if (!t.usable) return {};
  if (t.queue.get() != &me) return {cooking_outcome::verdict::elsewhere, t.queue};
  e.captured = capture != nullptr;
  e.hit = hit.code;
  e.msg = {hit.hwnd, 0, 0, 0, e.time, e.pt};
  make_message(e, t);
  return {cooking_outcome::verdict::message, nullptr};
}

bool retrieve_mouse(const input_event& e, thread_queue& me) {
  const MSG& m = e.msg;
  if (e.what == input_event::kind::mouse_button) record_key(me.key_state, e.key, e.down);
  if (e.captured || e.what == input_event::kind::wheel) return IsWindow(m.hwnd);
  bool deliver = true;
  if (e.what == input_event::kind::mouse_button && e.down) deliver = mouse_activate(m.hwnd, e.hit, m.message);
  if (!IsWindow(m.hwnd)) return false;
  SendMessageW(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(e.hit, m.message));
  return deliver && IsWindow(m.hwnd);
}

}  // namespace winapi::user
