// Screen and window coordinates. ScreenToClient and ClientToScreen mirror right-to-left
// windows themselves, so only the other two cases mirror here: every point is mirrored once.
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

}  // namespace

void mirror_for_layout(HWND hwnd, POINT& p) {
  if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  p.x = (client.right - client.left) - 1 - (p.x - client.left);
}

void screen_to_window(HWND hwnd, POINT& p, bool to_client) {
  POINT origin{};
  if (!coordinates_origin(hwnd, to_client, origin)) {
    ScreenToClient(hwnd, &p);
    return;
  }
  p.x -= origin.x;
  p.y -= origin.y;
  mirror_for_layout(hwnd, p);
}

void window_to_screen(HWND hwnd, POINT& p, bool from_client) {
  POINT origin{};
  if (!coordinates_origin(hwnd, from_client, origin)) {
    ClientToScreen(hwnd, &p);
    return;
  }
  mirror_for_layout(hwnd, p);
  p.x += origin.x;
  p.y += origin.y;
}

}  // namespace mswin
