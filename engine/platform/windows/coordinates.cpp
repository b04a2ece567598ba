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

bool coordinates_rtl(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

void coordinates_mirror(HWND hwnd, POINT& p) {
  RECT client{};
  GetClientRect(hwnd, &client);
  p.x = (client.right - client.left) - 1 - (p.x - client.left);
}

// Screen to window coordinates (direction -1) or back (+1).
void coordinates_map(HWND hwnd, POINT& p, bool client, int direction) {
  bool mirrored = coordinates_rtl(hwnd);
  POINT origin{};
  if (!coordinates_origin(hwnd, client, origin)) {
    // The system puts a right-to-left window's client origin at the area's right edge.
    ClientToScreen(hwnd, &origin);
    p.x = mirrored ? origin.x - 1 - p.x : p.x + direction * origin.x;
    p.y += direction * origin.y;
    return;
  }
  if (mirrored && direction > 0) coordinates_mirror(hwnd, p);
  p.x += direction * origin.x;
  p.y += direction * origin.y;
  if (mirrored && direction < 0) coordinates_mirror(hwnd, p);
}

}  // namespace

void mirror_for_layout(HWND hwnd, POINT& p) {
  if (coordinates_rtl(hwnd)) coordinates_mirror(hwnd, p);
}

void screen_to_window(HWND hwnd, POINT& p, bool to_client) { coordinates_map(hwnd, p, to_client, -1); }

void window_to_screen(HWND hwnd, POINT& p, bool from_client) { coordinates_map(hwnd, p, from_client, +1); }

}  // namespace mswin
