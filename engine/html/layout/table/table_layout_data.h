// The layout data of a table and of a table row. A table owns the column list that all its row
// groups share; a row keeps nothing of its own, its row group holds its geometry.
#pragma once

#include "html/layout/layout_data.h"
#include "html/layout/table/table_grid.h"

namespace html {

class table_layout_data : public block_layout_data {
public:
  static const void* table_type_id();
  const void* get_type_id() const override { return table_type_id(); }
  bool is_of_type(const void* id) const override { return id == table_type_id() || block_layout_data::is_of_type(id); }

  // A child arrives: row groups are sorted in (a TBODY before the footers), rows go to the last
  // row group or to a new anonymous one, captions and anything else join the flow.
  int32_t append_layout_child(view* v, element* table, element* child) override;
  // Lets go of the children and empties the columns.
  void reset_layout() override;
  // Forgets the content sizes, the columns' measures and those of every row group.
  void drop_measures();

  tool::handle<html::table_columns> table_columns{new html::table_columns()};
  // The largest left and right outer extents among the layout children, found while measuring.
  int32_t children_left_extent = 0, children_right_extent = 0;
};

class table_row_layout_data : public layout_data {
public:
  static const void* row_type_id();
  const void* get_type_id() const override { return row_type_id(); }
  bool is_of_type(const void* id) const override { return id == row_type_id() || layout_data::is_of_type(id); }
  int layout_kind() const { return 11; }
};

}  // namespace html
