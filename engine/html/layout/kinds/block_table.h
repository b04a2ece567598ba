// The class of tables in automatic layout: a vertical flow of row groups and captions that
// sorts its children into row groups as they arrive and shares its width among the columns of
// its row groups before they are laid out.
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class table_layout_data;
struct table_cell_range;

class block_table : public kind_class<block_vertical, kind_table> {
public:
  using layout_data = table_layout_data;

  static const block_table& instance();
  tool::chars type_name() const override { return tool::chars("html.block_table"); }
  bool is_table() const override { return true; }
  virtual bool is_fixed_layout() const { return false; }
  // The block's measure, then the widest row group or caption (layout/table/table_layout.cpp).
  void measure_intrinsic_widths(element& e, view* v) const override;
  // Shares the width among the columns, then lays the children out in vertical flow.
  int layout_for_width(element& e, view* v, int w) const override;
  // Column widths and positions from the table's width, run before the row groups are laid out.
  void prepare_children_layout(element& e, view* v) const;

  // The table's data, null when the element has none.
  static layout_data* data_of(const element& e);

  // The queries editing and scripts use, each on a row group (layout/table/table_queries.cpp).
  // The cell anchored at (row, column); null when out of range, free or covered.
  static element* cell_at(const element& group, int32_t row, int32_t column);
  // The row and column counts; false when the element is no row group.
  static bool dimensions(const element& group, int32_t& rows, int32_t& columns);
  // The cell whose span covers (row, column), with its range; null when none does.
  static element* cell_covering(const element& group, int32_t row, int32_t column, table_cell_range* range);
  // The range of the cell of this row group that holds the element (itself or its nearest cell
  // ancestor); false when none does.
  static bool cell_range(const element& group, const element* e, table_cell_range& range);
};

}  // namespace html
