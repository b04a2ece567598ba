// The sums of an element's margins, used paddings and used borders along one axis: what lies
// outside its declared size, so that width and height resolution can turn it into an outer size.
#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/style/style.h"

namespace html {

namespace {

enum edge_part : int { edge_margins = 1, edge_box = 2, edge_halved = 4 };

int32_t edge_pixels(view* v, element* e, const length& l, bool horizontal) {
  return int_or_zero(element_pixels(v, e, l, {}, horizontal));
}

// Each length is converted and rounded on its own before summing; halved borders give the
// start side its floor and the end side its ceiling.
int edge_sum(view* v, element* e, int axis, int parts) {
  const style* s = e->get_style(v);
  bool horizontal = axis == 0;
  int sum = 0;
  for (int side : {axis, axis + 2}) {
    if (parts & edge_margins) sum += edge_pixels(v, e, s->margin[side], horizontal);
    sum += edge_pixels(v, e, s->used_padding(side), horizontal);
    int border = edge_pixels(v, e, s->used_border_width(side), horizontal);
    if (parts & edge_halved) border = side == axis ? border / 2 : border / 2 + border % 2;
    sum += border;
  }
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
