// The element side of table sizing: cell needs from resolved sizes and styles, cells laid out at
// the widths and heights their columns and rows give them. Cells are placed in their row's
// coordinates, the rows in the row group's.
#include "html/layout/table/table_element_source.h"

#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/table/table_cell_styles.h"
#include "html/style/style.h"

namespace html {

namespace {

bool table_cell_shown(view* v, element* c) {
  const style* s = c->get_style(v);
  return !s->is_display_none() && s->visibility != style::visibility_none;
}

}  // namespace

bool table_element_source::row_hidden(int32_t row) { return table_row_hidden(v_, grid_.rows[size_t(row)].row_element.ptr()); }

bool table_element_source::row_collapsed(int32_t row) {
  return table_row_collapsed(v_, grid_.rows[size_t(row)].row_element.ptr());
}

int32_t table_element_source::cell_edges(element* c, int axis) const {
  const layout_data& d = *c->layout;
  int64_t borders = int64_t(d.borders[axis]) + d.borders[axis + 2];
  // A collapsed border is shared with the neighbour: each side counts half of it.
  if (collapse_) borders = d.borders[axis] / 2 + (d.borders[axis + 2] + 1) / 2;
  return clamp_layout_length(borders + d.paddings[axis] + d.paddings[axis + 2]);
}

bool table_element_source::cell_width_need(const table_slot& slot, table_cell_need& out) {
  element* c = slot.element.ptr();
  c->ensure_layout(v_);
  if (!c->has_layout_data() || !table_cell_shown(v_, c)) return false;
  c->resolve_horizontal_edges(v_, {0, 0});
  const int64_t h = cell_edges(c, 0);
  const length& width = c->get_style(v_)->width;
  int32_t declared = INT32_MIN;
  // A percentage is the cell's share of the table (its weight), not a size: measured against
  // no width it would cap the column at its narrowest and wrap text that has room.
  if (width.unit() != length::percent) c->declared_width(declared, v_, 0);
  out.min = clamp_layout_length(h + std::max(c->constrained_width(v_, 0), layout_length_or_zero(c->get_min_content_width(v_))));
  out.max = std::max(out.min, clamp_layout_length(h + (declared == INT32_MIN ? c->get_max_content_width(v_) : declared)));
  out.weight = table_length_weight(width, true);
  return true;
}

table_cell_need table_element_source::cell_height_need(const table_slot& slot, int32_t outer_width) {
  element* c = slot.element.ptr();
  table_cell_need need;
  c->ensure_layout(v_);
  if (!c->has_layout_data() || !table_cell_shown(v_, c)) return need;
  const style* s = c->get_style(v_);
  if (int_is_set(s->position) && s->position > style::position_static) c->update_layer_root(v_);
  c->resolve_horizontal_edges(v_, {outer_width, 0});
  c->layout_width(v_, std::max(0, clamp_layout_length(int64_t(outer_width) - cell_edges(c, 0))));
  const gool::size base{outer_width, 0};
  c->resolve_vertical_edges(v_, base);
  const int64_t e = cell_edges(c, 1);
  int32_t declared = INT32_MIN;
  c->declared_height(declared, v_, base);
  need.min = clamp_layout_length(e + std::max(c->constrained_height(v_, base), layout_length_or_zero(c->layout->min_content_height)));
  need.max = std::max(need.min, clamp_layout_length(e + (declared == INT32_MIN ? 0 : declared)));
  need.weight = table_length_weight(s->height, slot.row_first != slot.row_last);
  return need;
}

void table_element_source::place_cell(const table_slot& slot, gool::point at, int32_t outer_height) {
  element* c = slot.element.ptr();
  if (!c->has_layout_data() || !table_cell_shown(v_, c)) return;
  layout_data& d = *c->layout;
  c->layout_height(v_, std::max(0, clamp_layout_length(int64_t(outer_height) - cell_edges(c, 1))));
  // The slot's corner in row coordinates; the content box starts inside its edges, a collapsed
  // border straddling the slot's edge.
  const table_row& row = grid_.rows[size_t(slot.row_first)];
  int64_t left = collapse_ ? (d.borders[0] + 1) / 2 : d.borders[0];
  int64_t top = collapse_ ? (d.borders[1] + 1) / 2 : d.borders[1];
  c->set_position({clamp_layout_length(int64_t(at.x) + left + d.paddings[0]),
                   clamp_layout_length(int64_t(at.y) - row.y + top + d.paddings[1])});
}

int32_t table_element_source::row_margin(int32_t row, int side) {
  element* r = grid_.rows[size_t(row)].row_element.ptr();
  if (!r || !r->has_layout_data()) return 0;
  r->resolve_vertical_edges(v_, {0, 0});
  return r->layout->margins[side];
}

}  // namespace html
