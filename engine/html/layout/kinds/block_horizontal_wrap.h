// The class of blocks laid out in rows that wrap (children side by side, a new row when one is
// full), with its layout record: the rows of the last width pass and the widest items.
#pragma once

#include "html/layout/kinds/kind_class.h"
#include "html/layout/layout_data.h"

namespace html {

class block_horizontal_wrap : public kind_class<block, kind_horizontal_wrap> {
public:
  static const block_horizontal_wrap& instance();
  tool::chars type_name() const override { return tool::chars("html.block_horizontal_wrap"); }

  // The passes (layout/horizontal_wrap.cpp).
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  void measure_intrinsic_widths(element& e, view* v) const override;

  // Rows and columns (layout/flow_rows_columns.cpp).
  int32_t get_row_count(element& e) const override;
  int32_t get_column_count(element& e) const override;
  void get_row_elements(element& e, int32_t row, element_list& out) const override;
  void get_column_elements(element& e, int32_t column, element_list& out) const override;
  bool get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const override;
  bool get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const override;
  bool get_row_at(element& e, view* v, int32_t y, int32_t& row) const override;
  bool get_column_at(element& e, view* v, int32_t x, int32_t& column) const override;
  element* get_cell_at(element& e, int32_t row, int32_t column) const override;

  // One row: its first and last child (indexes in the layout children, last inclusive), its top
  // and height from the height pass, and what the width pass found: the height it needs, an
  // upper bound from declared heights, its baseline and flex weight (unset for none).
  struct row {
    int32_t first = 0, last = -1, y = 0, height = 0, min_height = 0;
    int32_t max_height = INT32_MIN, baseline = INT32_MIN, weight = INT32_MIN;
  };

  class layout_data : public block_layout_data {
  public:
    static const void* wrap_type_id();
    const void* get_type_id() const override { return wrap_type_id(); }
    // Also a block record: the layout children live there.
    bool is_of_type(const void* id) const override { return id == wrap_type_id() || block_layout_data::is_of_type(id); }

    tool::array<row> rows;
    // The largest minimum (preferred) width of one child with its gap, borders and paddings.
    int32_t widest_item_min = unset, widest_item_max = unset;
  };

  // The record of a row; a new one for an index outside the rows.
  static row row_at(const layout_data& d, int32_t index);
  // Lays out children [first, end) as one row of the container and reports the row's heights,
  // baseline and weight in out; nothing is written without a child in the range.
  static void layout_row(view* v, element& container, const style* s, int32_t first, int32_t end, row& out);
};

}  // namespace html
