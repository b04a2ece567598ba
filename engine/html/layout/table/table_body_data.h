// The layout data of a table row group: its cell grid over the columns of its table. Rows arrive
// in document order; the grid is rebuilt only by clearing it and adding them again.
#pragma once

#include "html/layout/layout_data.h"
#include "html/layout/table/table_grid.h"

namespace html {

class table_body_layout_data : public layout_data {
public:
  static const void* body_type_id();
  const void* get_type_id() const override { return body_type_id(); }
  bool is_of_type(const void* id) const override { return id == body_type_id() || layout_data::is_of_type(id); }

  explicit table_body_layout_data(tool::handle<table_columns> shared) : grid(shared) {}

  // A row arrives: it joins the grid, is parented to the row group and its cells are placed.
  void add_child(view* v, element* body, element* row);
  int32_t append_layout_child(view* v, element* body, element* row) override {
    add_child(v, body, row);
    return unset;
  }
  // Lets go of the rows and empties the grid.
  void clear_children();
  // Forgets the content sizes and the measures of every column.
  void drop_measures();

  table_cell_grid grid;
};

// The column list of the nearest table above the element in the layout tree; null when none.
tool::handle<table_columns> find_table_columns(const element* e);

}  // namespace html
