// The script graphics object: its surface made on demand and the starting state it hands
// the surface, seeded from the element's computed style.
#include "xdomjs/values/xgraphics.h"

#include "gool/application.h"
#include "gool/color.h"
#include "html/css/pixels.h"
#include "html/style/style.h"

namespace qjs {

// The element's computed style is merged into a style of this object's own. Without a view or an
// element text_style stays null, and style_for_reset then takes its other branch.
xgraphics::xgraphics(html::view* v, html::element* e, gool::graphics* g) : graphics(g), view(v), element(e) {
  if (g) g->current_element = e;
  if (e && v) {
    text_style = new html::style();
    html::style::merge_defined(text_style.ptr(), e->get_style(v), html::style::merge_all);
  }
}

xgraphics::~xgraphics() {
  graphics = nullptr;
  text_layouts.clear();
  text_style = nullptr;
  path.clear();
}

// Unlike finish, this drops the target image too, so ensure_graphics afterwards returns null
// instead of making a new surface.
void xgraphics::release_surface() {
  graphics = nullptr;
  target_image = nullptr;
}

gool::graphics* xgraphics::ensure_graphics(JSContext* ctx) {
  if (graphics || !target_image) return graphics.ptr();
  gool::application* app = gool::application::current();
  if (!app) return nullptr;
  graphics = app->create_image_graphics(0, target_image.ptr(), gool::application::keep_bitmap_content);
  if (!graphics) return nullptr;
  html::view* v = view.ptr();
  if (html::element* e = element.ptr(); e && v) v->request_element_refresh(e, 0);
  // Runs only once graphics is set, because reset_state returns early without a surface. The zero
  // scale selects the view's resolution.
  reset_state(ctx, {0, 0});
  return graphics.ptr();
}

tool::handle<gool::image> xgraphics::finish() {
  if (graphics) {
    // The current path goes with the surface that ends here. target_image stays, so a later
    // ensure_graphics can open another surface over it.
    path.clear();
    graphics = nullptr;
  }
  return target_image;
}

void xgraphics::reset_state(JSContext*, gool::sizef scale) {
  html::view* v = view.ptr();
  if (!v || !graphics) return;
  gool::point dpi = v->get_resolution();
  // The width alone decides for both axes: when it is 0 the height passed in is ignored. At 144
  // dpi the factor is 144 / 96 = 1.5.
  float sx = scale.width == 0 ? float(dpi.x) / 96 : scale.width;
  float sy = scale.width == 0 ? float(dpi.y) / 96 : scale.height;
  graphics->set_scale(sx);
  // set_scale takes one factor, so a differing vertical one is added as a ratio: sx 1.5 and sy 3
  // give {1, 2}. The zero test guards the division.
  if (sy != sx && sx != 0) graphics->scale({1, sy / sx}, {0, 0});
  // The handle keeps a freshly made style alive while it is applied, as nothing else owns it yet.
  if (tool::handle<html::style> s = style_for_reset(v)) apply_style(*s);
  reset_draw_count();
}

// The object's own style (the transform in force becomes the base one), else a fresh copy of
// the element's computed style (the base transform is put back).
html::style* xgraphics::style_for_reset(html::view* v) {
  if (text_style) {
    // Read after reset_state has set the scale, so the order of the two matters.
    base_transform = graphics->get_transform();
    return text_style.ptr();
  }
  html::element* e = element.ptr();
  if (!e) return nullptr;
  graphics->set_transform(base_transform);
  auto* fresh = new html::style();
  html::style::merge_defined(fresh, e->get_style(v), html::style::merge_all);
  return fresh;
}

float xgraphics::horizontal_dips(const html::length& l) {
  html::dips d(view.ptr(), element.ptr());
  d.value = l;
  return d.width();
}

void xgraphics::apply_style(const html::style& s) {
  graphics->set_stroke_color(gool::resolve_color(s.stroke));
  graphics->set_line_cap(s.stroke_linecap == html::style_marker::not_set ? 0 : s.stroke_linecap);
  graphics->set_line_join(s.stroke_linejoin == html::style_marker::not_set ? 0 : s.stroke_linejoin, 4.0f);
  // Without a stroke-width the surface keeps its own.
  if (!s.stroke_width.is_undefined()) graphics->set_stroke_width(horizontal_dips(s.stroke_width));
  if (s.stroke_dasharray.is_array()) {
    tool::array<float> dashes;
    for (const tool::value& item : s.stroke_dasharray.array_items()) dashes.push(float(item.get_double()));
    // The offset is applied only together with an array of dashes; otherwise the surface's dash
    // pattern is left as it was.
    graphics->set_dash_pattern(dashes, horizontal_dips(s.stroke_dashoffset));
  }
  graphics->set_fill_color(gool::resolve_color(s.fill));
  graphics->set_text_style(const_cast<html::style*>(&s));
}

}  // namespace qjs
