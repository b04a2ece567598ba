// The canvas's script graphics object: the surface over the kept bitmap, and the draw counter
// behind the retained-content hooks.
#include "xdomjs/values/xgraphics_canvas.h"

#include "gool/application.h"
#include "gool/bitmap.h"
#include "xdomjs/values/canvas.h"

namespace qjs {

xgraphics_canvas::xgraphics_canvas(canvas* c, html::view* v, html::element* e) : xgraphics(v, e, nullptr), owner(c) {
  // Each reset takes the element's style afresh and goes back to the base transform.
  text_style = nullptr;
}

void xgraphics_canvas::on_clear_area(const gool::rect& area) {
  if (draw_count != 0 || !graphics || !target_image) return;
  gool::pointf corners[] = {{float(area.left), float(area.top)}, {float(area.right), float(area.bottom)}};
  graphics->world_to_screen_points({corners, 2});
  gool::size side = target_image->get_size();
  if (corners[0].x - 1 <= 0 && corners[0].y - 1 <= 0 && corners[1].x + 1 >= float(side.width) &&
      corners[1].y + 1 >= float(side.height))
    graphics->drop_retained_content();
}

void xgraphics_canvas::before_draw() {
  if (draw_count++ == 0 && graphics) graphics->draw_retained_content();
}

gool::graphics* xgraphics_canvas::ensure_graphics(JSContext* ctx) {
  if (!owner) return nullptr;
  html::view* v = view.ptr();
  html::element* e = element.ptr();
  if (!graphics) {
    canvas::bitmap_plan plan = owner->plan_bitmap();
    gool::application* app = gool::application::current();
    if (!app) return nullptr;
    if (!target_image || target_image->get_size() != plan.size) target_image = app->create_bitmap(plan.size);
    // Over the bitmap's own pixels, so that they hold the drawing for createImageBitmap and
    // the next surface, whichever window (if any) is current.
    auto* b = static_cast<gool::bitmap*>(target_image.ptr());
    if (b) graphics = app->create_bits_graphics(b, gool::application::keep_bitmap_content);
    if (!graphics) return nullptr;
    reset_state(ctx, plan.scale);
    // One repaint for the surface: the paint that shows it also ends it, and the next call
    // after that makes a new surface and asks again. Asking at every call cost an eighth of a
    // drawing script's time.
    if (v && e) v->refresh_element_area(e, {});
  }
  return graphics.ptr();
}

}  // namespace qjs
