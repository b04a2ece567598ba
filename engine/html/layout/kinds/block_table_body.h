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
  // The cell or row under a point of the content (layout/table/table_body_hit_test.cpp).
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
  // The row group's data, null when the element has none.
  static layout_data* data_of(const element& e);
};

}  // namespace html
