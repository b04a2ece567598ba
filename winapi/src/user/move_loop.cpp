// The move loop: the window follows the pointer's travel inside the capture loop.
#include "user/move_loop.h"

#include "user/capture_loop.h"

namespace winapi::user {

namespace {

struct move_state {
  HWND hwnd;
  RECT start;  // the window rectangle, screen coordinates
  POINT from;  // the pointer where the loop started
};

// The window's place for the pointer at p, screen coordinates.
RECT place_for(const move_state& m, POINT p) {
  LONG dx = p.x - m.from.x, dy = p.y - m.from.y;
  return {m.start.left + dx, m.start.top + dy, m.start.right + dx, m.start.bottom + dy};
}

// Moves the window so that its screen rectangle is r (a child window within its parent).
void move_to(HWND hwnd, RECT r) {
  POINT origin{r.left, r.top};
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(hwnd), &origin);
  SetWindowPos(hwnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void follow_pointer(const move_state& m, POINT p) {
  RECT r = place_for(m, p);
  SendMessageW(m.hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
  move_to(m.hwnd, r);
}

}  // namespace

LRESULT run_move_loop(HWND hwnd, WPARAM command, LPARAM at) {
  move_state m{hwnd, {}, {}};
  if (!GetWindowRect(hwnd, &m.start) || !GetCursorPos(&m.from)) return 0;
  // Started from the mouse: the pointer was where the button went down.
  if (command & 0x000F) m.from = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  run_capture_loop(hwnd, [&m](const MSG& msg) {
    if (msg.message == WM_MOUSEMOVE) {
      follow_pointer(m, msg.pt);
      return capture_step::go_on;
    }
    if (primary_button_up(msg.message) || (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN))
      return capture_step::stop;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      move_to(m.hwnd, m.start);
      return capture_step::stop;
    }
    return capture_step::pass;
  });
  if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
  return 0;
}

}  // namespace winapi::user
