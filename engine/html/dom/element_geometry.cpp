// The element's own geometry accessors: its size and position in its parent's content
// coordinates, placing it by an outer corner, and mapping points through its transform. Sums
// are taken in 64 bits and clamped to the layout range, since styles can ask for any length.
#include <algorithm>
#include <cmath>

#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"

namespace html {

namespace {

int32_t geometry_measured(int32_t v) { return v == layout_data::unset ? 0 : v; }

// A mapped coordinate back in the layout range; a point mapped to nowhere (not a number) is 0.
int32_t geometry_truncated(double v) {
  if (std::isnan(v)) return 0;
  return int32_t(std::trunc(std::clamp(v, -double(layout_length_max), double(layout_length_max))));
}

// The shift of a relatively positioned element along one axis: the start offset when set,
// else minus the end offset, else 0.
int32_t geometry_relative_shift(view* v, element* e, int axis) {
  const style* s = e->get_style(v);
  const length& start = axis == 0 ? s->left : s->top;
  const length& end = axis == 0 ? s->right : s->bottom;
  auto given = [](const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); };
  if (given(start)) return int_or_zero(element_pixels(v, e, start, {}, axis == 0));
  if (given(end)) return -int_or_zero(element_pixels(v, e, end, {}, axis == 0));
  return 0;
}

// Stores and writes back the position of a box whose corner is at p, inside the given edges.
int geometry_place(layout_data& d, gool::point& p, const int64_t edges[2]) {
  p.x = clamp_layout_length(p.x + edges[0]);
  p.y = clamp_layout_length(p.y + edges[1]);
  d.x = p.x;
  d.y = p.y;
  return p.y;
}

}  // namespace

gool::point element::get_offset_position(view* v) {
  if (!has_layout_data()) return {};
  gool::point p{layout->x, layout->y};
  if (!is_position_relative(v)) return p;
  return {clamp_layout_length(int64_t(p.x) + geometry_relative_shift(v, this, 0)),
          clamp_layout_length(int64_t(p.y) + geometry_relative_shift(v, this, 1))};
}

gool::point element::get_relative_offset(view* v, element* stop) {
  // The element and its chain of relatively positioned ancestors, up to the stop element.
  int64_t x = 0, y = 0;
  for (element* e = this; e && e != stop && e->is_position_relative(v); e = e->parent()) {
    x += geometry_relative_shift(v, e, 0);
    y += geometry_relative_shift(v, e, 1);
  }
  return {clamp_layout_length(x), clamp_layout_length(y)};
}

gool::size element::get_size() const {
  return has_layout_data() ? gool::size{layout->content_width, layout->content_height} : gool::size{};
}

gool::size element::get_min_content_size() const {
  if (!has_layout_data()) return {};
  return {geometry_measured(layout->min_content_width), geometry_measured(layout->min_content_height)};
}

void element::set_position(gool::point p) {
  if (!has_layout_data()) return;
  layout->x = p.x;
  layout->y = p.y;
}

void element::set_x(int x) {
  if (has_layout_data()) layout->x = x;
}

void element::set_y(int y) {
  if (has_layout_data()) layout->y = y;
}

int element::place_at_outer(gool::point& p) {
  if (!has_layout_data()) return p.y;
  const layout_data& d = *layout;
  const int64_t edges[2] = {int64_t(d.borders[0]) + d.paddings[0], int64_t(d.borders[1]) + d.paddings[1]};
  return geometry_place(*layout, p, edges);
}

int element::place_x_at_outer(int x) {
  if (!has_layout_data()) return x;
  return layout->x = clamp_layout_length(int64_t(x) + layout->borders[0] + layout->paddings[0]);
}

int element::place_y_at_outer(int y) {
  if (!has_layout_data()) return y;
  return layout->y = clamp_layout_length(int64_t(y) + layout->borders[1] + layout->paddings[1]);
}

int element::move_by(view* v, gool::point& delta, bool halve_borders) {
  if (!has_layout_data()) return delta.y;
  layout_data& d = *layout;
  if (get_style(v)->display != style::display_table_cell) {
    d.x = clamp_layout_length(int64_t(d.x) + delta.x);
    d.y = clamp_layout_length(int64_t(d.y) + delta.y);
    return d.y;
  }
  int64_t edges[2];
  for (int axis = 0; axis < 2; ++axis)
    edges[axis] = int64_t(halve_borders ? d.borders[axis] / 2 : d.borders[axis]) + d.paddings[axis];
  return geometry_place(d, delta, edges);
}

void element::place_at_margin_box(gool::point& p) {
  if (!has_layout_data()) return;
  const layout_data& d = *layout;
  const int64_t edges[2] = {int64_t(d.borders[0]) + d.margins[0] + d.paddings[0],
                            int64_t(d.borders[1]) + d.margins[1] + d.paddings[1]};
  geometry_place(*layout, p, edges);
}

void element::set_size(gool::size s) {
  if (!has_layout_data()) return;
  layout->content_width = s.width;
  layout->content_height = s.height;
}

void element::set_border_box_size(gool::size& s) {
  if (!has_layout_data()) return;
  const layout_data& d = *layout;
  s.width = clamp_layout_length(int64_t(s.width) - d.borders[0] - d.borders[2] - d.paddings[0] - d.paddings[2]);
  s.height = clamp_layout_length(int64_t(s.height) - d.borders[1] - d.borders[3] - d.paddings[1] - d.paddings[3]);
  set_size(s);
}

gool::point element::to_content_coords(view* v, gool::point p) {
  gool::point origin = get_content_origin(v);
  return {clamp_layout_length(int64_t(p.x) - origin.x), clamp_layout_length(int64_t(p.y) - origin.y)};
}

gool::point element::apply_transform_to_point(view* v, gool::point p) {
  gool::affine_matrix m;
  if (!has_layout_data() || !compute_transform(v, m)) return p;
  float x = float(p.x), y = float(p.y);
  m.map(x, y);
  return {geometry_truncated(x), geometry_truncated(y)};
}

gool::point element::apply_inverse_transform_to_point(view* v, gool::point p) {
  gool::affine_matrix m;
  if (!has_layout_data() || !compute_transform(v, m)) return p;
  return invert_affine_point(m, p);
}

gool::rect element::get_content_rect() const {
  if (!has_layout_data()) return {};
  const layout_data& d = *layout;
  return {0, 0, std::max(geometry_measured(d.extent_width), geometry_measured(d.min_content_width)),
          std::max(geometry_measured(d.extent_height), geometry_measured(d.min_content_height))};
}

gool::point invert_affine_point(const gool::affine_matrix& m, gool::point p) {
  // A singular matrix has no inverse: the point stays where it is.
  float det = m.m22 * m.m11 - m.m21 * m.m12;
  if (std::fabs(det) <= 1e-7f) return p;
  float k = 1 / det;
  float dx = (float(p.x) - m.dx) * k, dy = (float(p.y) - m.dy) * k;
  return {geometry_truncated(dx * m.m22 - dy * m.m21), geometry_truncated(dy * m.m11 - dx * m.m12)};
}

}  // namespace html
