// Painting a GDI+ window. A plain window paints the invalid rectangle into one bitmap and
// copies it to the device context in one call, so the screen never shows a half-painted frame;
// a layered one paints its whole client area over transparency and shows it through
// UpdateLayeredWindow. The painting flag and the view's current surface come back as they
// were however a render ends.
#include "platform/windows/gdi/window.h"

#include <utility>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "platform/windows/d2d/painting_scope.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/gdi/glyph_runs.h"
#include "platform/windows/gdi/window_pictures.h"
#include "platform/windows/gdi/popup.h"
#include "platform/windows/gdi/text_analysis.h"

namespace gdi {

namespace {

ATOM gdi_frame_class_atom = 0;

}  // namespace

tool::handle<mswin::popup> window::create_popup() { return tool::handle<mswin::popup>(new popup()); }

bool window::analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                               tool::slice<tool::handle<html::node>> nodes) {
  return gdi::analyze_text_flow(this, block, flow, nodes);
}

const WCHAR* window::frame_class_name() { return u"Z-QUORN-FRAME-gdi+"; }

bool window::register_frame_class() {
  return d2d::window::register_frame_class_named(frame_class_name(), gdi_frame_class_atom);
}

void window::draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                           gool::pointf origin, gool::argb color, const html::style* s) {
  draw_glyph_run(this, g, flow, run, origin, color, s);
}

void window::paint_on(graphics* surface) {
  d2d::painting_scope scope(*this, surface);
  paint(nullptr, true);
}

bool window::render_rect(HDC dc, const gool::rect& area) {
  if (is_layered_style()) return render_layered();
  return render_to_dc(dc, area);
}

bool window::render_to_dc(HDC dc, const gool::rect& requested) {
  if (painting) return false;
  gool::rect area = requested;
  if (area.is_empty()) {
    gool::size client = get_client_size();
    area = {0, 0, client.width, client.height};
  }
  tool::handle<graphics> screen = graphics::create_for_dc(dc);
  tool::handle<bitmap_object> buffer = make_bitmap({area.width(), area.height()});
  tool::handle<graphics> surface = buffer ? graphics::create_for_bitmap(buffer, 0xFFFFFFFF) : nullptr;
  if (!screen || !surface) return false;
  surface->set_offset({-area.left, -area.top});
  clip_surface(*surface, area);
  paint_on(surface.ptr());
  // The bitmap's pixels are complete once its surface is gone.
  surface.reset();
  GdipDrawImageRectRectI(screen->target(), buffer->get(), area.left, area.top, area.width(), area.height(), 0, 0,
                         area.width(), area.height(), Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
  return true;
}

bool window::draw_with_graphics(gool::graphics* g, const gool::rect& area) {
  auto* surface = dynamic_cast<graphics*>(g);
  if (!surface) return false;
  if (!area.is_empty()) clip_surface(*surface, area);
  paint_on(surface);
  return true;
}

bool window::render_layered() {
  html::element_handle root(get_root_element());
  if (!root) return false;
  // The picture covers the whole window, as UpdateLayeredWindow sizes the window to it.
  gool::size size = get_window_size();
  bool was_painting = std::exchange(painting, true);
  layered_picture picture(size);
  root->ensure_layout(this);
  if (tool::handle<graphics> surface = picture.surface()) paint_on(surface.ptr());
  picture.show(hwnd);
  dirty_area = {};
  painting = was_painting;
  return true;
}

}  // namespace gdi
