// Drawing SVG content: the root's user space mapped onto its content box, then each SVG
// element with its matrix, an opacity layer over its bounds, its path filled and stroked, and
// its children; inline foreign content as boxes placed in user space. Elements that are none
// of these are walked through without recursion.
#include <cmath>

#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "html/layout/kinds/block_svg.h"
#include "html/layout/svg/svg_paint.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// Opacity layers nested deeper than this draw without their layer: each is an offscreen
// surface, and a thousand nested groups would hold a thousand of them at once.
constexpr int svg_max_opacity_layers = 16;
thread_local int svg_open_opacity_layers = 0;

constexpr float svg_singular = 1e-12f;

bool svg_is_singular(const gool::affine_matrix& m) { return !(std::fabs(m.m11 * m.m22 - m.m12 * m.m21) > svg_singular); }

gool::rect svg_outer_rect(const gool::rectf& r) {
  auto down = [](float v) { return int32_t(tool::saturate_to(std::floor(v), -(INT32_MAX - 1), INT32_MAX - 1)); };
  auto up = [](float v) { return int32_t(tool::saturate_to(std::ceil(v), -(INT32_MAX - 1), INT32_MAX - 1)); };
  return {down(r.left), down(r.top), up(r.right), up(r.bottom)};
}

int32_t svg_opacity_of(const style& s) { return s.opacity < 0 || s.opacity > 255 ? 255 : s.opacity; }

void svg_draw_path(gool::graphics* gx, block_svg_element::layout_data& d) {
  gx->set_fill_brush(d.fill.ptr());
  gx->set_stroke(d.stroke.ptr());
  gx->set_stroke_width(d.stroke_width);
  gx->set_line_cap(d.line_cap);
  // Joins past the miter limit are bevelled, as SVG draws them; the back end counts the limit
  // in half stroke widths, SVG in whole ones.
  gx->set_line_join(d.line_join == 0 ? 3 : d.line_join, d.miter_limit * 2);
  if (!d.dashes.is_empty()) gx->set_dash_pattern(d.dashes.to_slice(), d.dash_offset);
  else gx->set_dash_style(0);
  gx->draw_path(d.geometry.ptr(), bool(d.fill), bool(d.stroke));
}

element* svg_first_group(element& e) {
  for (const node_handle& n : e.children)
    if (n->is_element() && static_cast<element&>(*n).tag_id() == uint32_t(tag::id_g)) return static_cast<element*>(n.ptr());
  return nullptr;
}

// Absolutely positioned foreign content: its layer root places and draws it.
bool svg_is_out_of_flow(view* v, element& e) { return e.is_position_absolute(v) || e.is_position_fixed(v); }

// "defs" and "mask" hold content drawn only through the elements that name it, never in place.
bool svg_holds_unplaced_content(const element& e) {
  uint32_t t = e.tag_id();
  return t == uint32_t(tag::id_defs) || t == uint32_t(tag::id_mask);
}

// Pre-order over the descendants but those of "defs" and "mask": `visit` answers whether to walk
// into an element.
template <class Visit>
void svg_walk(element& parent, Visit visit) {
  element_list stack;
  auto push_children = [&](element& e) {
    for (size_t i = e.children.length(); i-- > 0;)
      if (e.children[i]->is_element()) stack.push(element_handle(static_cast<element*>(e.children[i].ptr())));
  };
  push_children(parent);
  while (!stack.is_empty()) {
    element_handle c = stack.pop();
    if (!svg_holds_unplaced_content(*c) && visit(*c)) push_children(*c);
  }
}

}  // namespace

void draw_svg_viewport(const svg_root_data& d, view* v, element& drawn, gool::graphics* gx, gool::point origin) {
  element* root = find_svg_root(&drawn);
  if (!root || !root->has_layout_data()) return;
  gool::size box{root->layout->content_width, root->layout->content_height};
  if (box.width <= 0 || box.height <= 0) return;
  gool::affine_matrix m = d.user_to_box({float(box.width), float(box.height)});
  if (svg_is_singular(m)) return;
  int level = gx->save_state();
  gx->layer_count_ref().layer_count = 0;
  {
    gool::clip_guard clip(gx, {origin.x, origin.y, origin.x + box.width, origin.y + box.height}, true, 255);
    m.multiply({1, 0, 0, 1, float(origin.x), float(origin.y)});
    gx->multiply_transform(m);
    // The visible area is in the box's coordinates, not in user units: under the viewbox
    // mapping it culls nothing (the clip guard puts it back), or text would be left out.
    gx->clip_box = gool::unculled_area();
    bool antialiasing = gx->set_antialiasing(true);
    if (root != &drawn && block_svg_element::data_of(drawn)) draw_svg_geometry(v, drawn, gx);
    else draw_svg_children(v, gx, drawn);
    gx->set_antialiasing(antialiasing);
  }
  gx->pop_to_level(level);
}

void draw_svg_geometry(view* v, element& e, gool::graphics* gx) {
  if (!e.is_visible(v)) return;
  build_svg_geometry(v, e);
  auto* d = block_svg_element::data_of(e);
  const style* s = e.get_style(v);
  if (!d || !s || svg_is_singular(d->matrix)) return;
  int level = gx->save_state();
  gx->layer_count_ref().layer_count = 0;
  if (!(d->matrix == gool::affine_matrix{})) gx->multiply_transform(d->matrix);
  int32_t opacity = svg_opacity_of(*s);
  bool layered = opacity < 255 && svg_open_opacity_layers < svg_max_opacity_layers;
  if (layered) {
    gx->push_rect_layer(svg_outer_rect(d->bounds), uint8_t(opacity));
    ++svg_open_opacity_layers;
  }
  if (d->geometry) svg_draw_path(gx, *d);
  draw_svg_children(v, gx, e);
  if (layered) {
    gx->pop_layer();
    --svg_open_opacity_layers;
  }
  gx->pop_to_level(level);
}

void draw_svg_children(view* v, gool::graphics* gx, element& parent) {
  if (parent.tag_id() == uint32_t(tag::id_switch)) {
    if (element* g = svg_first_group(parent)) draw_svg_geometry(v, *g, gx);
    return;
  }
  svg_walk(parent, [&](element& c) {
    if (svg_element_data(v, c)) draw_svg_geometry(v, c, gx);
    else if (svg_is_out_of_flow(v, c)) return false;
    else if (svg_is_foreign(v, c)) draw_svg_foreign(v, gx, c);
    else return true;
    return false;
  });
}

void svg_register_positioned(view* v, element& root) {
  svg_walk(root, [&](element& c) {
    if (svg_is_out_of_flow(v, c)) c.update_layer_root(v);
    else if (!svg_element_data(v, c) && svg_is_foreign(v, c)) return false;
    else return true;
    return false;
  });
}

}  // namespace html
