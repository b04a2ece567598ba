// Painting a GDI+ popup through its owner view, under the same painting flag and surface
// restoration as the GDI+ windows.
#include "platform/windows/gdi/popup.h"

#include "html/dom/element.h"
#include "platform/windows/d2d/painting_scope.h"
#include "platform/windows/gdi/window_pictures.h"
#include "platform/windows/window.h"

namespace gdi {

// The popup's element is drawn either onto a surface over the given device context or into a
// layered picture, as the window's style decides. Both routes end in draw_element, which draws
// nothing without an owner view or an element that has layout data.
void popup::draw_element(graphics* surface) {
  html::element_handle e(get_root_element());
  tool::handle<mswin::window> v(owner());
  if (!e || !v || !e->has_layout_data()) return;
  d2d::painting_scope scope(*v, surface);
  e->ensure_layout(v.ptr());
  gool::rect box = e->effects_box(v.ptr(), 4);
  // The box's corner moves to the origin: a box starting at (-6, -4) gives the offset (6, 4).
  surface->set_offset({-box.left, -box.top});
  e->draw(v.ptr(), surface, e->get_position_in_view(v.ptr()), true);
  surface->unwind_all();
}

bool popup::render_rect(HDC dc, const gool::rect& area) {
  // A layered popup uses neither the device context nor the area: its whole client size is drawn
  // anew.
  if (is_layered_style()) return render_layered();
  return render_to_dc(dc, area);
}

bool popup::render_to_dc(HDC dc, const gool::rect& requested) {
  tool::handle<graphics> surface = graphics::create_for_dc(dc);
  if (!surface) return false;
  gool::rect area = requested;
  if (area.is_empty()) {
    gool::size client = get_client_size();
    area = {0, 0, client.width, client.height};
  }
  clip_surface(*surface, area);
  draw_element(surface.ptr());
  return true;
}

bool popup::render_layered() {
  gool::size size = get_client_size();
  if (!get_root_element() || size.width <= 0 || size.height <= 0) return false;
  layered_picture picture(size);
  if (tool::handle<graphics> surface = picture.surface()) draw_element(surface.ptr());
  picture.show(hwnd);
  return true;
}

}  // namespace gdi
