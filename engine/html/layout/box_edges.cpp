// Box edges: the used margins, borders and paddings of one axis in pixels, stored outside or
// inside the declared size by the axis' box mode (content-box, padding-box, border-box).
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"

namespace html {

namespace {

// A length's pixels, raised to its min part when it has one; its max part's pixels, or unset.
int32_t edges_px(view* v, element* e, const length& l, gool::size ref, bool horizontal, int32_t* bound) {
  // Most edges have no bounds: no bound lengths are made for them.
  if (bound) *bound = l.has_max() ? layout_pixels(v, e, l.get_max(), ref, horizontal) : INT32_MIN;
  if (l.is_undefined() || l.unit() == length::flex || l.is_keyword(length::kw_auto)) return 0;
  int32_t px = layout_pixels(v, e, l, ref, horizontal);
  if (l.has_min()) px = std::max(px, layout_pixels(v, e, l.get_min(), ref, horizontal));
  return px;
}

element::edge_bounds edges_resolve(view* v, element* e, gool::size ref, int axis) {
  element::edge_bounds r;
  for (int32_t& x : r.at) x = INT32_MIN;
  if (!e->has_layout_data()) return r;
  layout_data& d = *e->layout;
  const style* s = e->get_style(v);
  bool horizontal = axis == 0;
  int32_t mode = s->box_mode(axis);
  if (int_is_inherit(mode)) mode = 0;
  const bool collapsed_table = e->is_table() && s->border_collapse == 1;
  for (int k = 0; k < 2; ++k) {
    int side = axis + 2 * k;
    d.margins[side] = edges_px(v, e, s->margin[side], ref, horizontal, &r.at[k]);
    int32_t padding_bound = 0;
    int32_t padding = edges_px(v, e, s->padding[side], ref, horizontal, &padding_bound);
    bool padding_inside = mode >= 1;
    (padding_inside ? d.inner_paddings : d.paddings)[side] = padding;
    (padding_inside ? d.paddings : d.inner_paddings)[side] = 0;
    r.at[(padding_inside ? 8 : 6) + k] = padding_bound;
    r.at[(padding_inside ? 6 : 8) + k] = 0;
    int32_t border_bound = INT32_MIN;
    int32_t border = edges_px(v, e, s->rect_style::used_border_width(side), ref, horizontal, &border_bound);
    int16_t border16 = int16_t(std::clamp(border, 0, int32_t(INT16_MAX)));
    bool border_inside = mode == 2;
    (border_inside ? d.inner_borders : d.borders)[side] = border16;
    (border_inside ? d.borders : d.inner_borders)[side] = 0;
    r.at[(border_inside ? 4 : 2) + k] = border_bound;
    // A table with collapsed borders pulls its content half into its own border, where the
    // outer cells' borders straddle the same line.
    if (collapsed_table) (padding_inside ? d.inner_paddings : d.paddings)[side] = k == 0 ? -(border16 / 2) : -((border16 + 1) / 2);
  }
  return r;
}

}  // namespace

element::edge_bounds element::resolve_horizontal_edges(view* v, gool::size reference) {
  return edges_resolve(v, this, reference, 0);
}

element::edge_bounds element::resolve_vertical_edges(view* v, gool::size reference) {
  return edges_resolve(v, this, reference, 1);
}

}  // namespace html
