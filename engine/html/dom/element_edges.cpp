// The sums of an element's margins, used paddings and used borders along one axis: what lies
// outside its declared size, so that width and height resolution can turn it into an outer size.
#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/layout/style_pass_cache.h"
#include "html/style/style.h"

namespace html {

namespace {

enum edge_part : int { edge_margins = 1, edge_box = 2, edge_halved = 4 };

int32_t edge_pixels(view* v, element* e, const length& l, bool horizontal) {
  return int_or_zero(element_pixels(v, e, l, {}, horizontal));
}

// Sums that rest on the style alone, shared within a layout pass by the elements with that
// style.
thread_local style_pass_cache<int> edge_sums;

// Each length is converted and rounded on its own before summing; halved borders give the
// start side its floor and the end side its ceiling.
int edge_sum(view* v, element* e, int axis, int parts) {
  const style* s = e->get_style(v);
  const uint32_t kind = uint32_t(axis) | uint32_t(parts) << 1;
  const bool shareable = element_shares_style_figures(e, s, true);
  if (shareable)
    if (const int* kept = edge_sums.find(v, s, kind, [](int) { return true; })) return *kept;
  bool horizontal = axis == 0;
  bool keepable = shareable;
  auto keep_if = [&](const length& l) {
    keepable = keepable && unreferenced_length_rests_on_style(l);
    return edge_pixels(v, e, l, horizontal);
  };
  int sum = 0;
  for (int side : {axis, axis + 2}) {
    if (parts & edge_margins) sum += keep_if(s->margin[side]);
    sum += keep_if(s->used_padding(side));
    int border = keep_if(s->used_border_width(side));
    if (parts & edge_halved) border = side == axis ? border / 2 : border / 2 + border % 2;
    sum += border;
  }
  if (keepable) edge_sums.keep(v, s, kind, sum);
  return sum;
}

}  // namespace

int element::get_horizontal_edges(view* v) { return edge_sum(v, this, 0, edge_margins); }
int element::get_horizontal_box_edges(view* v) { return edge_sum(v, this, 0, edge_box); }
int element::get_vertical_edges(view* v) { return edge_sum(v, this, 1, edge_margins); }
int element::get_vertical_box_edges(view* v) { return edge_sum(v, this, 1, edge_box); }

int element::get_horizontal_box_edges_for(view* v, bool halve_borders) {
  return edge_sum(v, this, 0, halve_borders ? edge_halved : edge_box);
}

int element::get_vertical_box_edges_for(view* v, bool halve_borders) {
  return edge_sum(v, this, 1, halve_borders ? edge_halved : edge_box);
}

int element::get_outer_min_width(view* v) {
  if (get_float_side(v) != 0) return 0;
  return constrained_width(v, 0) + get_horizontal_edges(v);
}

}  // namespace html
