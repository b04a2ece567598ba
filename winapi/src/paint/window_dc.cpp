// Window device contexts over the gdi table's device contexts.
#include "display/backing_image.h"
#include "gdi/gdi_objects.h"
#include "paint/window_dc.h"
#include "user/window_object.h"
#include "wingdi.h"

namespace winapi::user {

HDC open_window_dc(window& w, const RECT& clip) {
  auto dc = std::make_shared<gdi::memory_dc>();
  dc->window = w.handle;
  dc->surface = display::backing_image(w);
  RECT c = clip;
  // The clip is kept in device pixels: mirrored windows count from the right.
  if (w.mirrored()) c = {w.client_width() - clip.right, clip.top, w.client_width() - clip.left, clip.bottom};
  dc->clip = paint::rect_intersection(c, {0, 0, w.client_width(), w.client_height()});
  if (w.mirrored()) dc->state.layout = LAYOUT_RTL;
  return gdi::add_dc(std::move(dc));
}

bool close_window_dc(HWND hwnd, HDC hdc) {
  auto dc = gdi::find_dc(hdc);
  if (!dc || !dc->window || dc->window != hwnd) return false;
  gdi::remove(hdc);
  display::window_drawn(hwnd);
  return true;
}

}  // namespace winapi::user
