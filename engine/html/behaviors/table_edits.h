// Table edits over a row group's cell grid: merging a block of cells into one, splitting
// spanning cells, inserting a row or a column, deleting rows or columns. The grid says where each
// cell starts and how far it reaches; "rowspan" and "colspan" are kept consistent with the grid
// the edit leaves. Every change is recorded on the given action; a broken expectation throws
// tool::exception with a short word ("row", "cell", "nextrow", "therow", "n > 0").
#pragma once

#include <cstdint>

#include "html/behaviors/editing_actions.h"
#include "html/layout/selection_ctx.h"

namespace html {
struct table_cell_range;
}

namespace html::behavior {

// First and last of a run of grid rows or columns, both included; empty when last < first.
struct grid_run {
  int32_t first = 0, last = -1;
  int32_t size() const { return last < first ? 0 : last - first + 1; }
};

// Rows and columns of one row group's grid.
struct cell_block {
  element* section = nullptr;
  grid_run rows, columns;
};

// The row group's grid built again from its rows (through its table, which builds an anonymous
// row group anew); the row group as it is afterwards, null when it is gone.
element* refresh_grid(view* v, element* section);

class table_edits {
public:
  table_edits(view* v, editing_ctx& ctx, action* a) : v_(v), ctx_(ctx), a_(a) {}

  // A block over the whole row group deletes the table (an empty range). Otherwise, with merge
  // or for a block neither full-width nor full-height, the cells sticking out of the block are
  // split and the block's cells join the top-left one, whose content range is answered; a
  // full-width block deletes its rows, a full-height one its columns (an empty range).
  bookmark_range edit_cell_block(cell_block b, bool merge);
  // Each cell of the block that spans, split into single cells from its origin slot.
  void split_cells(cell_block b);
  // A row before the block's rows or after them: the spans across its place grow, every other
  // column gets an empty cell like the cell there. False, with nothing changed, when a column
  // has no cell to take as the model; made is the new row's first and last cell.
  bool insert_row(cell_block b, bool after, bookmark_range& made);
  // A column before the block's columns or after them, in every row group of the table; made
  // is the new cells of the last row group, top to bottom.
  void insert_column(cell_block b, bool after, bookmark_range& made);
  // The block's columns out of every row group of the table.
  void delete_columns(cell_block b);

  // Beside the last node removed: where a caret that was in it may go.
  bookmark gap;

private:
  element* merge_block(cell_block& b);
  void delete_rows_of(const cell_block& b);
  void delete_columns_of(const cell_block& b);
  void insert_column_into(element* section, int32_t at, int32_t table_columns, bookmark_range& made);
  void reduce_span(element* cell, bool rows, int32_t n);
  void split_spanning_cell(element*& section, element* cell, const table_cell_range& extent);
  void remove(node* n);

  view* v_;
  editing_ctx& ctx_;
  action* a_;
};

}  // namespace html::behavior
