// Box edges: the used margins, borders and paddings of one axis in pixels, stored outside or
// inside the declared size by the axis' box mode (content-box, padding-box, border-box).
#include <algorithm>
#include <cmath>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_pass.h"
#include "html/layout/layout_pixels.h"
#include "html/layout/style_pass_cache.h"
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

// The lengths of one axis' edges, margin, padding and border at each end, in pixels.
struct edges_pixels {
  int32_t margin[2], padding[2], border[2];
};

// Whether a length's pixels rest on nothing but the style, the reference size and the view's
// resolution; by_reference is set when they rest on the reference size.
bool edges_length_keepable(const length& l, int32_t reference, bool zeroed, bool& by_reference) {
  if (l.unit() != length::percent) return length_rests_on_style(l);
  by_reference = true;
  return !l.has_min() && !l.has_max() && reference != 0 && !zeroed;
}

// Writes the pixels into the layout record, each padding and border outside or inside the
// declared size by the axis' box mode.
void edges_store(layout_data& d, int32_t mode, bool collapsed_table, int axis, const edges_pixels& px) {
  const bool padding_inside = mode >= 1, border_inside = mode == 2;
  for (int k = 0; k < 2; ++k) {
    int side = axis + 2 * k;
    d.margins[side] = px.margin[k];
    (padding_inside ? d.inner_paddings : d.paddings)[side] = px.padding[k];
    (padding_inside ? d.paddings : d.inner_paddings)[side] = 0;
    int16_t border16 = int16_t(std::clamp(px.border[k], 0, int32_t(INT16_MAX)));
    (border_inside ? d.inner_borders : d.borders)[side] = border16;
    (border_inside ? d.borders : d.inner_borders)[side] = 0;
    // A table with collapsed borders pulls its content half into its own border, where the
    // outer cells' borders straddle the same line.
    if (collapsed_table) (padding_inside ? d.inner_paddings : d.paddings)[side] = k == 0 ? -(border16 / 2) : -((border16 + 1) / 2);
  }
}

// The edges of a style against a reference, shared by the elements with that style for the
// rest of the pass. A style with its own zoom is left out, as its pixels rest on the parent's.
struct shared_edges {
  bool by_reference = false, zeroed = false;
  gool::size reference;
  edges_pixels px{};
  element::edge_bounds bounds{};
};
thread_local style_pass_cache<shared_edges> edges_shared;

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
  const bool zeroed = (e->value_flags & element::zero_box_lengths) != 0;
  // Within a pass the edges of one style against one reference come out the same.
  const uint32_t pass = layout_pass::current();
  const bool shareable = pass && element_shares_style_figures(e, s, false);
  if (shareable) {
    auto same = [&](const shared_edges& k) { return !k.by_reference || (k.reference == ref && k.zeroed == zeroed); };
    if (const shared_edges* found = edges_shared.find(v, s, uint32_t(axis), same)) {
      edges_store(d, mode, collapsed_table, axis, found->px);
      return found->bounds;
    }
  }
  const bool padding_inside = mode >= 1, border_inside = mode == 2;
  const int32_t reference = horizontal ? ref.width : ref.height;
  bool keepable = shareable, by_reference = false;
  edges_pixels px;
  for (int k = 0; k < 2; ++k) {
    int side = axis + 2 * k;
    const length& margin = s->margin[side];
    const length& padding = s->padding[side];
    const length border = s->rect_style::used_border_width(side);
    px.margin[k] = edges_px(v, e, margin, ref, horizontal, &r.at[k]);
    int32_t padding_bound = 0;
    px.padding[k] = edges_px(v, e, padding, ref, horizontal, &padding_bound);
    r.at[(padding_inside ? 8 : 6) + k] = padding_bound;
    r.at[(padding_inside ? 6 : 8) + k] = 0;
    int32_t border_bound = INT32_MIN;
    px.border[k] = edges_px(v, e, border, ref, horizontal, &border_bound);
    r.at[(border_inside ? 4 : 2) + k] = border_bound;
    keepable = keepable && edges_length_keepable(margin, reference, zeroed, by_reference) &&
               edges_length_keepable(padding, reference, zeroed, by_reference) &&
               edges_length_keepable(border, reference, zeroed, by_reference);
  }
  edges_store(d, mode, collapsed_table, axis, px);
  if (keepable) edges_shared.keep(v, s, uint32_t(axis), shared_edges{by_reference, zeroed, ref, px, r});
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
