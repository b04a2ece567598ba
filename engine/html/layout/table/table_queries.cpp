// The queries on a row group's cell grid that editing, selection and scripts ask: counts, the
// elements of a row or column, extents, the track under a coordinate, and cells by slot, by
// covering span and by an element inside them.
#include <algorithm>

#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"

namespace html {

namespace {

const table_cell_grid* table_grid_of(const element& group) {
  const block_table_body::layout_data* d = block_table_body::data_of(group);
  return d ? &d->grid : nullptr;
}

}  // namespace

element* block_table::cell_at(const element& group, int32_t row, int32_t column) {
  const table_cell_grid* g = table_grid_of(group);
  if (!g || row < 0 || row >= g->row_count() || column < 0 || column >= int32_t(g->rows[size_t(row)].slots.length()))
    return nullptr;
  return g->cell_at(row, column);
}

bool block_table::dimensions(const element& group, int32_t& rows, int32_t& columns) {
  const table_cell_grid* g = table_grid_of(group);
  if (!g) return false;
  rows = g->row_count();
  columns = g->column_count();
  return true;
}

element* block_table::cell_covering(const element& group, int32_t row, int32_t column, table_cell_range* range) {
  const table_cell_grid* g = table_grid_of(group);
  return g ? g->cell_covering(row, column, range) : nullptr;
}

bool block_table::cell_range(const element& group, const element* e, table_cell_range& range) {
  const table_cell_grid* g = table_grid_of(group);
  if (!g) return false;
  for (const element* c = e; c; c = c->get_layout_parent()) {
    if (!c->is_table_cell()) continue;
    const element* row = c->get_layout_parent();
    if (!row || !row->is_table_row() || row->get_layout_parent() != &group) continue;
    int32_t r = row->layout_index, column = c->layout_index;
    if (r < 0 || r >= g->row_count() || g->rows[size_t(r)].row_element.ptr() != row) return false;
    const tool::array<table_slot>& slots = g->rows[size_t(r)].slots;
    if (column < 0 || column >= int32_t(slots.length()) || slots[size_t(column)].element.ptr() != c) return false;
    // The range as placed: spans cut by the grid's bound or by trimming answer what they cover.
    const table_slot& s = slots[size_t(column)];
    range = {s.row_first, s.row_last, s.col_first, s.col_last};
    return true;
  }
  return false;
}

int32_t block_table_body::get_row_count(element& e) const {
  const table_cell_grid* g = table_grid_of(e);
  return g ? g->row_count() : 0;
}

int32_t block_table_body::get_column_count(element& e) const {
  const table_cell_grid* g = table_grid_of(e);
  return g ? g->column_count() : 0;
}

void block_table_body::get_row_elements(element& e, int32_t row, element_list& out) const {
  if (const table_cell_grid* g = table_grid_of(e)) g->row_elements(row, out);
}

void block_table_body::get_column_elements(element& e, int32_t column, element_list& out) const {
  if (const table_cell_grid* g = table_grid_of(e)) g->column_elements(column, out);
}

bool block_table_body::get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const {
  const table_cell_grid* g = table_grid_of(e);
  return g && g->row_extent(row, a, b);
}

bool block_table_body::get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const {
  const table_cell_grid* g = table_grid_of(e);
  return g && g->column_extent(column, a, b);
}

// The row whose band reaches y; row 0 above the first row, the last row below the last.
bool block_table_body::get_row_at(element& e, view*, int32_t y, int32_t& row) const {
  const table_cell_grid* g = table_grid_of(e);
  if (!g || g->row_count() == 0) return false;
  const table_row* first = g->rows.begin();
  const table_row* hit =
      std::partition_point(first, g->rows.end(), [y](const table_row& r) { return int64_t(r.y) + r.height <= y; });
  row = std::min(int32_t(hit - first), g->row_count() - 1);
  return true;
}

bool block_table_body::get_column_at(element& e, view*, int32_t x, int32_t& column) const {
  const table_cell_grid* g = table_grid_of(e);
  return g && g->column_at(x, column);
}

element* block_table_body::get_cell_at(element& e, int32_t row, int32_t column) const {
  return block_table::cell_at(e, row, column);
}

}  // namespace html
