// WindowFromPoint: the topmost visible, enabled top-level window under the point, then down
// through its visible, enabled children in z-order.
#include "user/window_object.h"

using namespace winapi::user;

namespace {

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

window* hit(const std::vector<HWND>& z_order, POINT p) {
  for (HWND h : z_order) {
    window* w = find_window(h);
    if (w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && contains(window_screen_rect(*w), p)) return w;
  }
  return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  window_guard guard(window_lock());
  window* w = hit(top_level_windows(), point);
  if (!w) return nullptr;
  while (contains(client_screen_rect(*w), point))
    if (window* child = hit(w->children, point)) w = child;
    else break;
  return w->handle;
}
