// The grid answers where each cell starts and how far it reaches, as laid out before the edit.
// It goes stale with the first change: the row and column deletions therefore take every cell
// once, from its extent before the edit, and only the splits lay the grid out again before going
// on.
#include "html/behaviors/table_edits.h"

#include <algorithm>
#include <unordered_set>

#include "html/behaviors/atomic_edits.h"
#include "html/dom/element.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_grid.h"
#include "html/layout/table/table_layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/exception.h"
#include "tool/format/format.h"

namespace html::behavior {

namespace {

struct grid_size {
  int32_t rows = 0, columns = 0;
};

grid_size grid_size_of(const element* section) {
  grid_size s;
  if (!block_table::dimensions(*section, s.rows, s.columns)) throw tool::exception("table_body");
  return s;
}

// The row element of grid row r; rows that only spans made have none.
element* row_element(const element* section, int32_t r) {
  const block_table_body::layout_data* d = block_table_body::data_of(*section);
  if (!d || r < 0 || r >= d->grid.row_count()) return nullptr;
  return d->grid.rows[size_t(r)].row_element.ptr();
}

element* owner_table(const element* section) {
  element* t = section->get_layout_parent();
  return t && t->is_table() ? t : nullptr;
}

// The table's row groups in layout order, anonymous ones included.
element_list sections_of(const element* table) {
  element_list out;
  if (const block_table::layout_data* d = block_table::data_of(*table))
    for (const element_handle& c : d->layout_children)
      if (c->is_table_body()) out.push(c);
  return out;
}

// A new cell's tag: the model's, where the tag is a registered one.
uint32_t tag_like(const element* model) {
  uint32_t tag = model->tag_id();
  return tag >= 0xFFFFFFFEu ? 0 : tag;
}

// The child index at which a cell for grid column c goes into row r: right after the last cell
// of the row that starts left of c, or 0.
int32_t cell_insert_index(const element* section, int32_t columns, int32_t r, int32_t c) {
  if (!row_element(section, r)) throw tool::exception("row");
  int32_t index = 0;
  for (int32_t i = 0; i < columns && i != c; ++i)
    if (element* cell = block_table::cell_at(*section, r, i)) index = cell->get_index() + 1;
  return index;
}

// How many of the run's tracks [first, last] covers.
int32_t covered(const grid_run& run, int32_t first, int32_t last) {
  return std::min(last, run.last) - std::max(first, run.first) + 1;
}

// Each cell covering a slot of the block once, at the first of its slots met walking back from
// the block's last slot; the extents as the grid has them before the visit changes anything.
template <class Visit>
void for_each_cell_once(const element* section, const grid_run& rows, const grid_run& columns, Visit&& visit) {
  std::unordered_set<element*> seen;
  for (int32_t r = rows.last; r >= rows.first; --r)
    for (int32_t c = columns.last; c >= columns.first; --c) {
      table_cell_range extent;
      element* cell = block_table::cell_covering(*section, r, c, &extent);
      if (cell && seen.insert(cell).second) visit(cell, extent);
    }
}

// The caret stop nearest the gap a removal left: into the element there, else the one before.
bookmark caret_beside(const bookmark& gap) {
  if (!gap.is_live() || !gap.target->is_element()) return gap;
  auto* parent = static_cast<element*>(gap.target.ptr());
  int32_t i = gap.pos;
  if (i >= 0 && i < parent->child_count() && parent->child(i)->is_element()) return parent->child(i)->first_caret_position();
  if (i > 0 && i <= parent->child_count() && parent->child(i - 1)->is_element()) return parent->child(i - 1)->last_caret_position();
  return gap;
}

}  // namespace

element* refresh_grid(view* v, element* section) {
  element* table = owner_table(section);
  if (!table) {
    section->drop_layout(v);
    section->ensure_layout(v);
    return section;
  }
  int32_t index = section->layout_index;
  table->drop_layout(v);
  table->ensure_layout(v);
  request_structure_update(v, table);
  const block_table::layout_data* d = block_table::data_of(*table);
  bool kept = d && index >= 0 && size_t(index) < d->layout_children.length();
  element* again = kept ? d->layout_children[size_t(index)].ptr() : nullptr;
  if (!again || !again->is_table_body()) return nullptr;
  again->ensure_layout(v);
  return again;
}

void table_edits::remove(node* n) { gap = caret_beside(delete_node::exec(v_, ctx_, a_, n)); }

void table_edits::reduce_span(element* cell, bool rows, int32_t n) {
  int32_t span = rows ? table_cell_rowspan(cell) : table_cell_colspan(cell);
  int32_t next = span - n;
  if (next < 1) throw tool::exception("n > 0");
  const char* name = rows ? "rowspan" : "colspan";
  if (next == 1)
    change_attr::exec_remove(v_, cell, a_, name);
  else
    change_attr::exec_set(v_, cell, a_, name, tool::format(u"%d", next).to_slice());
}

void table_edits::split_spanning_cell(element*& section, element* cell, const table_cell_range& extent) {
  int32_t columns = grid_size_of(section).columns;
  for (int32_t i = extent.row_first; i <= extent.row_last; ++i) {
    element* row = row_element(section, i);
    if (!row) throw tool::exception("row");
    // Right to left, so that each piece goes in before the ones already put in this row.
    for (int32_t j = extent.col_last; j >= extent.col_first; --j) {
      if (i == extent.row_first && j == extent.col_first) continue;
      element_handle piece(new element(i < 1 || j < 1 ? tag_like(cell) : uint32_t(tag::id_td)));
      insert_node::exec(v_, ctx_, a_, row, cell_insert_index(section, columns, i, j), node_handle(piece.ptr()));
    }
  }
  change_attr::exec_remove(v_, cell, a_, "colspan");
  change_attr::exec_remove(v_, cell, a_, "rowspan");
  section = refresh_grid(v_, section);
  if (!section) throw tool::exception("table_body");
}

bookmark_range table_edits::edit_cell_block(cell_block b, bool merge) {
  grid_size size = grid_size_of(b.section);
  bool full_width = b.columns.size() == size.columns, full_height = b.rows.size() == size.rows;
  if (full_width && full_height) {
    if (element* table = owner_table(b.section)) remove(table);
    return {};
  }
  if (merge || (!full_width && !full_height)) {
    element* first = merge_block(b);
    if (!first) return {};
    return {first->first_caret_position(), first->last_caret_position()};
  }
  if (full_width)
    delete_rows_of(b);
  else
    delete_columns_of(b);
  return {};
}

element* table_edits::merge_block(cell_block& b) {
  // Every cell overlapping the block covers a slot of it; walking back from the last slot,
  // the cells starting in the block come out in row order once collected at the front.
  element_list cells;
  for (int32_t r = b.rows.last; r >= b.rows.first; --r)
    for (int32_t c = b.columns.last; c >= b.columns.first; --c) {
      table_cell_range extent;
      element* cell = block_table::cell_covering(*b.section, r, c, &extent);
      if (!cell) continue;
      bool inside = extent.row_first >= b.rows.first && extent.row_last <= b.rows.last &&
                    extent.col_first >= b.columns.first && extent.col_last <= b.columns.last;
      if (!inside) split_spanning_cell(b.section, cell, extent);
      if (element* at = block_table::cell_at(*b.section, r, c)) cells.push(element_handle(at));
    }
  if (cells.is_empty()) return nullptr;
  std::reverse(cells.begin(), cells.end());
  element* first = cells[0].ptr();
  for (size_t i = 1; i < cells.length(); ++i) {
    element* cell = cells[i].ptr();
    if (int32_t n = cell->child_count()) {
      node_list content;
      content.assign(cell->children.to_slice());
      delete_nodes_range::exec(v_, ctx_, a_, cell, 0, n);
      insert_nodes::exec(v_, ctx_, a_, first, first->child_count(), content.to_slice());
    }
    remove(cell);
  }
  change_attr::exec_set(v_, first, a_, "colspan", tool::format(u"%d", b.columns.size()).to_slice());
  change_attr::exec_set(v_, first, a_, "rowspan", tool::format(u"%d", b.rows.size()).to_slice());
  return first;
}

void table_edits::delete_rows_of(const cell_block& b) {
  const grid_run& rows = b.rows;
  grid_size size = grid_size_of(b.section);
  // Every cell reaching below the rows covers their last row: they all move from there, right to
  // left, so that the ones moved before lie to the right of the next one's place.
  for_each_cell_once(b.section, rows, {0, size.columns - 1}, [&](element* cell, const table_cell_range& extent) {
    if (extent.row_first < rows.first) {
      reduce_span(cell, true, covered(rows, extent.row_first, extent.row_last));
    } else if (extent.row_last > rows.last) {
      element* next = row_element(b.section, rows.last + 1);
      if (!next) throw tool::exception("nextrow");
      int32_t index = cell_insert_index(b.section, size.columns, rows.last + 1, extent.col_first);
      reduce_span(cell, true, covered(rows, extent.row_first, extent.row_last));
      node_handle keep(cell);
      delete_node::exec(v_, ctx_, a_, cell);
      insert_node::exec(v_, ctx_, a_, next, index, keep);
    }
  });
  for (int32_t r = rows.last; r >= rows.first; --r) {
    element* row = row_element(b.section, r);
    if (!row) throw tool::exception("row");
    remove(row);
  }
}

void table_edits::delete_columns_of(const cell_block& b) {
  const grid_run& columns = b.columns;
  element_list inside;
  const grid_run rows{0, grid_size_of(b.section).rows - 1};
  for_each_cell_once(b.section, rows, columns, [&](element* cell, const table_cell_range& extent) {
    if (extent.col_first < columns.first) {
      reduce_span(cell, false, covered(columns, extent.col_first, extent.col_last));
    } else if (extent.col_last > columns.last) {
      if (!row_element(b.section, extent.row_first)) throw tool::exception("therow");
      reduce_span(cell, false, covered(columns, extent.col_first, extent.col_last));
    } else {
      inside.push(element_handle(cell));
    }
  });
  for (const element_handle& cell : inside) remove(cell.ptr());
}

void table_edits::split_cells(cell_block b) {
  for (int32_t r = b.rows.last; r >= b.rows.first; --r)
    for (int32_t c = b.columns.last; c >= b.columns.first; --c) {
      table_cell_range extent;
      element* cell = block_table::cell_covering(*b.section, r, c, &extent);
      if (!cell || extent.row_first != r || extent.col_first != c) continue;
      if (extent.row_last > r || extent.col_last > c) split_spanning_cell(b.section, cell, extent);
    }
}

bool table_edits::insert_row(cell_block b, bool after, bookmark_range& made) {
  grid_size size = grid_size_of(b.section);
  int32_t at = after ? b.rows.last + 1 : b.rows.first;
  if (size.rows < 1 || at < 0 || at > size.rows) return false;
  // Past the last row the last row's cells are the models, each as if it started there.
  int32_t model_row = std::min(at, size.rows - 1);
  struct model {
    element* cell;
    table_cell_range extent;
  };
  tool::array<model> models;
  for (int32_t c = 0; c < size.columns; ++c) {
    model m{};
    m.cell = block_table::cell_covering(*b.section, model_row, c, &m.extent);
    if (!m.cell) return false;
    models.push(m);
  }
  element* beside = row_element(b.section, model_row);
  if (!beside || !beside->parent()) throw tool::exception("row");
  element_handle row(new element(tag::id_tr));
  std::unordered_set<element*> grown;
  for (const model& m : models) {
    if (at < size.rows && m.extent.row_first < at) {
      if (grown.insert(m.cell).second)
        change_attr::exec_set(v_, m.cell, a_, "rowspan", tool::format(u"%d", table_cell_rowspan(m.cell) + 1).to_slice());
      continue;
    }
    row->append_child(node_handle(new element(tag_like(m.cell))), nullptr);
  }
  insert_node::exec(v_, ctx_, a_, beside->parent(), beside->get_index() + (at < size.rows ? 0 : 1), node_handle(row.ptr()));
  if (element* first = row->get_first_element_child())
    made = {first->last_caret_position(), row->get_last_element_child()->first_caret_position()};
  return true;
}

void table_edits::insert_column(cell_block b, bool after, bookmark_range& made) {
  element* table = owner_table(b.section);
  if (!table) return;
  int32_t at = after ? b.columns.last + 1 : b.columns.first;
  int32_t table_columns = grid_size_of(b.section).columns;
  if (table_columns < 1 || at < 0 || at > table_columns) return;
  for (const element_handle& s : sections_of(table)) insert_column_into(s.ptr(), at, table_columns, made);
}

void table_edits::insert_column_into(element* section, int32_t at, int32_t table_columns, bookmark_range& made) {
  made = {};
  element* top = nullptr;
  element* bottom = nullptr;
  // Past the last column the last column's cells are the models, each as if it started there.
  int32_t model_column = std::min(at, table_columns - 1);
  for (int32_t r = grid_size_of(section).rows - 1; r >= 0; --r) {
    table_cell_range extent;
    element* model = block_table::cell_covering(*section, r, model_column, &extent);
    if (!model) {
      if (r == 0) return;
      continue;
    }
    if (extent.row_first < r) continue;
    if (at < table_columns && extent.col_first < at) {
      change_attr::exec_set(v_, model, a_, "colspan", tool::format(u"%d", table_cell_colspan(model) + 1).to_slice());
      continue;
    }
    // The new cell reaches as far down as its model, so that the rows below keep their columns.
    element_handle cell(new element(tag_like(model)));
    if (extent.row_last > extent.row_first)
      cell->attributes.set(attribute::id_rowspan, tool::format(u"%d", extent.row_last - extent.row_first + 1));
    element* row = row_element(section, r);
    insert_node::exec(v_, ctx_, a_, row, cell_insert_index(section, table_columns, r, at), node_handle(cell.ptr()));
    if (!bottom) bottom = cell.ptr();
    top = cell.ptr();
  }
  if (top) made = {top->last_caret_position(), bottom->first_caret_position()};
}

void table_edits::delete_columns(cell_block b) {
  element* table = owner_table(b.section);
  if (!table) return;
  for (const element_handle& s : sections_of(table)) {
    if (!table->is_connected()) break;
    int32_t rows = grid_size_of(s.ptr()).rows;
    if (rows > 0) edit_cell_block({s.ptr(), {0, rows - 1}, b.columns}, false);
  }
}

}  // namespace html::behavior
