// The window-interface defaults: rectangles composed from origin and size, the choice between
// layered and rectangle rendering, the handle attachment and the size notification.
#include "html/view/iwindow.h"

#include "gool/geom_limits.h"

namespace html {

gool::rect iwindow::get_client_rect_screen() { return gool::rect_at(get_client_origin(), get_client_size()); }

gool::rect iwindow::get_window_rect() { return gool::rect_at(get_window_position(), get_window_size()); }

bool iwindow::render_rect(HDC, const gool::rect& area) {
  if (is_layered_style()) return render_layered();
  return render_to_window(area);
}

void iwindow::set_hwnd(HWND handle) {
  if (handle) {
    hwnd = handle;
    attach_hwnd(handle);
    return;
  }
  if (!hwnd) return;
  HWND old = hwnd;
  hwnd = nullptr;
  detach_hwnd(old);
}

void iwindow::on_size(gool::size size) {
  client_size = size;
  update_rect({});
}

}  // namespace html
