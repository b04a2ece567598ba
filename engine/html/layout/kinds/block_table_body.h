// The class of table row groups (TBODY, THEAD, TFOOT and the anonymous row group of rows placed
// straight in a table): they keep the cell grid of their rows.
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class table_body_layout_data;

class block_table_body : public kind_class<block, kind_table_body> {
public:
  using layout_data = table_body_layout_data;

  static const block_table_body& instance();
  tool::chars type_name() const override { return tool::chars("html.block_table_body"); }
  bool is_table_body() const override { return true; }
  // The row elements, in row order (rows made by spans alone have none).
  void collect_element_children(const element& e, element_list& out) const override;
  // Trims the rows that spans made below the last row.
  void finish_layout_setup(element& e, view* v) const override;

  // The passes over the cell grid (layout/table/table_body_layout.cpp).
  void measure_intrinsic_widths(element& e, view* v) const override;
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  // The shown rows with their backgrounds and cells (layout/table/table_body_paint.cpp).
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
  // Tints the selected cells of the view's cell selection of this row group's table
  // (layout/table/table_selection_paint.cpp).
  static void draw_cell_selection(element& e, view* v, gool::graphics* gx, gool::point content);
  // The cell or row under a point of the content (layout/table/table_body_hit_test.cpp).
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
  // Rows and columns of the cell grid (layout/table/table_queries.cpp): ends inclusive.
  int32_t get_row_count(element& e) const override;
  int32_t get_column_count(element& e) const override;
  void get_row_elements(element& e, int32_t row, element_list& out) const override;
  void get_column_elements(element& e, int32_t column, element_list& out) const override;
  bool get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const override;
  bool get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const override;
  bool get_row_at(element& e, view*, int32_t y, int32_t& row) const override;
  bool get_column_at(element& e, view*, int32_t x, int32_t& column) const override;
  element* get_cell_at(element& e, int32_t row, int32_t column) const override;
  // The row group's data, null when the element has none.
  static layout_data* data_of(const element& e);
};

}  // namespace html
