// Screen and window coordinates. A right-to-left window's points are mirrored once, by pixel:
// the client area's rightmost pixel is x = 0 and its leftmost x = W - 1. (The system's own
// mapping of such windows counts from the client area's right edge, which puts the leftmost
// pixel at x = W, outside the area; so the client case measures from that edge itself.)
#include "platform/windows/coordinates.h"

namespace mswin {

namespace {

// The corner that window coordinates start from: the restored place of a minimised or hidden
// window, else its window rectangle; false for the client case.
bool coordinates_origin(HWND hwnd, bool client, POINT& origin) {
  if (IsIconic(hwnd) || !IsWindowVisible(hwnd)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    origin = {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    return true;
  }
  if (client) return false;
  RECT r{};
  GetWindowRect(hwnd, &r);
  origin = {r.left, r.top};
  return true;
}

bool is_right_to_left(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// The screen position of a right-to-left window's client origin: the right edge of its
// client area, as the system maps it.
POINT right_to_left_client_origin(HWND hwnd) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return origin;
}

}  // namespace

void mirror_for_layout(HWND hwnd, POINT& p) {
  if (!is_right_to_left(hwnd)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  p.x = (client.right - client.left) - 1 - (p.x - client.left);
}

void screen_to_window(HWND hwnd, POINT& p, bool to_client) {
  POINT origin{};
  if (!coordinates_origin(hwnd, to_client, origin)) {
    if (!is_right_to_left(hwnd)) {
      ScreenToClient(hwnd, &p);
      return;
    }
    origin = right_to_left_client_origin(hwnd);
    p = {origin.x - 1 - p.x, p.y - origin.y};
    return;
  }
  p.x -= origin.x;
  p.y -= origin.y;
  mirror_for_layout(hwnd, p);
}

void window_to_screen(HWND hwnd, POINT& p, bool from_client) {
  POINT origin{};
  if (!coordinates_origin(hwnd, from_client, origin)) {
    if (!is_right_to_left(hwnd)) {
      ClientToScreen(hwnd, &p);
      return;
    }
    origin = right_to_left_client_origin(hwnd);
    p = {origin.x - 1 - p.x, p.y + origin.y};
    return;
  }
  mirror_for_layout(hwnd, p);
  p.x += origin.x;
  p.y += origin.y;
}

}  // namespace mswin
