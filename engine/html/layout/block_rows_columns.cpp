// The block container's rows and columns: one column whose rows are its layout children, for
// keyboard navigation and scripts.
#include <algorithm>

#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/rows_columns.h"

namespace html {

// Every row query goes through the child list from rows_columns_children, so row indexes mean the
// same child in the count, the elements, the extents and the cells. The single column has index 0,
// and other column indexes yield nothing. Extents and hit tests report failure through their
// result and read the layout record only when there is one.
int32_t block::get_row_count(element& e) const { return int32_t(rows_columns_children(e).length()); }

int32_t block::get_column_count(element&) const { return 1; }

void block::get_row_elements(element& e, int32_t row, element_list& out) const {
  out.push(element_handle(rows_columns_child(rows_columns_children(e), row)));
}

void block::get_column_elements(element& e, int32_t column, element_list& out) const {
  if (column == 0) out = rows_columns_children(e);
}

bool block::get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const {
  if (column != 0 || !e.has_layout_data()) return false;
  const html::layout_data& d = *e.layout;
  a = 0;
  // Children may need more than the content box offers: a content width of 100 with a minimum of
  // 140 gives a column from 0 to 140.
  b = std::max(d.content_width, layout_length_or_zero(d.min_content_width));
  return true;
}

bool block::get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const {
  element* c = rows_columns_child(rows_columns_children(e), row);
  return c && margin_extent(e, *c, 1, a, b);
}

bool block::get_row_at(element& e, view* v, int32_t y, int32_t& row) const {
  if (!e.has_layout_data()) return false;
  // Only y is asked for, so the probe uses the middle of the content width as its x.
  return layout_child_under(e, v, {e.layout->content_width / 2, y}, row);
}

bool block::get_column_at(element& e, view*, int32_t, int32_t& column) const {
  if (rows_columns_children(e).is_empty()) return false;
  column = 0;
  return true;
}

element* block::get_cell_at(element& e, int32_t row, int32_t column) const {
  return column == 0 ? rows_columns_child(rows_columns_children(e), row) : nullptr;
}

}  // namespace html
