// The row group's layout data: rows joining its cell grid, clearing it, and finding the column
// list of the table above it.
#include "html/layout/table/table_body_data.h"

#include "html/layout/table/table_layout_data.h"

namespace html {

// The address of the static is the identity, unique to this function; its value is never read.
const void* table_body_layout_data::body_type_id() {
  static const char id = 0;
  return &id;
}

const void* table_layout_data::table_type_id() {
  static const char id = 0;
  return &id;
}

const void* table_row_layout_data::row_type_id() {
  static const char id = 0;
  return &id;
}

// The row is converted before it joins the grid. If the grid refuses it, parent links and measures
// stay untouched.
void table_body_layout_data::add_child(view* v, element* body, element* row) {
  if (!row->is_table_row()) row->morph_to_table_row(v);
  if (grid.add_row(row) < 0) return;
  if (!row->parent()) row->set_parent_link(body);
  row->set_parent(body);
  drop_measures();
}

// Rows are released while the grid still lists them; emptying it first would lose the way to them.
void table_body_layout_data::clear_children() {
  for (int32_t i = grid.row_count(); i-- > 0;)
    if (element* row = grid.rows[size_t(i)].row_element.ptr()) row->reset_owner();
  grid.clear();
  set_up = false;
  drop_measures();
  positioned.reset();
}

// The columns are shared with the table, so the measures are dropped for its other users too.
void table_body_layout_data::drop_measures() {
  drop_intrinsic_sizes();
  grid.columns->drop_measures();
}

// The search ends at the nearest table even when that table has no table layout data, so a nested
// group never picks up an outer table's columns.
tool::handle<table_columns> find_table_columns(const element* e) {
  for (element* p = e->get_layout_parent(); p; p = p->get_layout_parent())
    if (p->is_table()) {
      if (!p->layout || !p->layout->is_of_type(table_layout_data::table_type_id())) return nullptr;
      return static_cast<table_layout_data*>(p->layout.ptr())->table_columns;
    }
  return nullptr;
}

}  // namespace html
