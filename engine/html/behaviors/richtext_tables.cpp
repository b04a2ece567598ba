// The editor's table steps: the cell block they work on comes from its own selection, refused
// unless the cells and their table lie inside the editing root, and is checked against the grid
// laid out afresh, since the selection may have been made on a grid that edits changed since.
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/table_edits.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/table/table_grid.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

// The cell block of the table edits; false without one inside the root.
bool table_target(richtext_ctl& ed, view* v, cell_block& out) {
  selection_ctx& s = *ed.get_selection_ctx();
  element* root = ed.get_root();
  bool block = s.has_selection(v) && !s.selected.is_empty();
  element* cell = block ? s.selected[0].ptr() : s.caret_element(v);
  element* row = cell ? cell->get_layout_parent() : nullptr;
  if (!root || !row || !row->is_table_row() || !cell->is_inside(root, false)) return false;
  element* section = row->get_layout_parent();
  if (!section || !section->is_table_body()) return false;
  element* table = section->get_layout_parent();
  if (table && table->is_table() && !table->is_inside(root, false)) return false;
  section = refresh_grid(v, section);
  if (!section) return false;
  int32_t rows = 0, columns = 0;
  block_table::dimensions(*section, rows, columns);
  out.section = section;
  if (block) {
    out.rows = {s.first_row, s.last_row};
    out.columns = {s.first_column, s.last_column};
  } else {
    table_cell_range at;
    if (!block_table::cell_range(*section, cell, at)) return false;
    out.rows = {at.row_first, at.row_first};
    out.columns = {at.col_first, at.col_first};
  }
  return out.rows.size() > 0 && out.columns.size() > 0 && out.rows.first >= 0 && out.rows.last < rows &&
         out.columns.first >= 0 && out.columns.last < columns;
}

// Selects the range made, or moves a caret left in removed nodes to the gap.
void select_after_table_edit(richtext_ctl& ed, view* v, const bookmark_range& made, const bookmark& gap) {
  if (v) v->update(false);
  if (made.end.is_live()) {
    ed.select(v, made.end, made.start);
    return;
  }
  element* root = ed.get_root();
  if (ed.get_caret().is_inside(root) && ed.get_anchor().is_inside(root)) return;
  ed.select(v, gap, bookmark());
}

using table_edit = tool::function_ref<bool(table_edits&, cell_block&, bookmark_range&)>;

// The edit on the cell block, then the range it made selected. Without a block, false or
// (refused_without_table) the error "table_cell".
bool edit_table(richtext_ctl& ed, view* v, action* a, bool refused_without_table, table_edit edit) {
  cell_block b;
  if (!table_target(ed, v, b)) {
    if (refused_without_table) throw tool::exception("table_cell");
    return false;
  }
  table_edits edits(v, ed, a);
  bookmark_range made;
  if (!edit(edits, b, made)) return false;
  bookmark gap = edits.gap;
  // The table was all the content: the line an empty root gets, recorded with the edit.
  if (element* root = ed.get_root(); root && root->children.is_empty()) {
    element_handle line = richtext_ctl::make_empty_line();
    insert_node::exec(v, ed, a, root, 0, node_handle(line.ptr()));
    gap = line->first_caret_position();
  }
  select_after_table_edit(ed, v, made, gap);
  return true;
}

}  // namespace

bool richtext_ctl::merge_cells(view* v) {
  if (selection_->selection_type(v) != selection_ctx::type_cells) return false;
  return history.run_edit_action(v, u"merge cells", [&](action* a) {
    return edit_table(*this, v, a, false, [](table_edits& edits, cell_block& b, bookmark_range& made) {
      made = edits.edit_cell_block(b, true);
      return true;
    });
  });
}

bool richtext_ctl::insert_row(view* v, action* a, bool after) {
  return edit_table(*this, v, a, true, [&](table_edits& edits, cell_block& b, bookmark_range& made) {
    return edits.insert_row(b, after, made);
  });
}

bool richtext_ctl::insert_column(view* v, action* a, bool after) {
  return edit_table(*this, v, a, true, [&](table_edits& edits, cell_block& b, bookmark_range& made) {
    edits.insert_column(b, after, made);
    return true;
  });
}

bool richtext_ctl::delete_rows(view* v, action* a) {
  return edit_table(*this, v, a, false, [&](table_edits& edits, cell_block& b, bookmark_range&) {
    int32_t rows = 0, columns = 0;
    block_table::dimensions(*b.section, rows, columns);
    b.columns = {0, columns - 1};
    edits.edit_cell_block(b, false);
    return true;
  });
}

bool richtext_ctl::delete_columns(view* v, action* a) {
  return edit_table(*this, v, a, true, [&](table_edits& edits, cell_block& b, bookmark_range&) {
    edits.delete_columns(b);
    return true;
  });
}

bool richtext_ctl::split_selected_cells(view* v, action* a) {
  return edit_table(*this, v, a, true, [&](table_edits& edits, cell_block& b, bookmark_range&) {
    edits.split_cells(b);
    return true;
  });
}

bool richtext_ctl::insert_table_row(view* v, bool after) {
  return history.run_edit_action(v, u"insert row", [&](action* a) { return insert_row(v, a, after); });
}

bool richtext_ctl::insert_table_column(view* v, bool after) {
  return history.run_edit_action(v, u"insert column", [&](action* a) { return insert_column(v, a, after); });
}

bool richtext_ctl::delete_table_rows(view* v) {
  return history.run_edit_action(v, u"delete rows", [&](action* a) { return delete_rows(v, a); });
}

bool richtext_ctl::delete_table_columns(view* v) {
  return history.run_edit_action(v, u"delete cols", [&](action* a) { return delete_columns(v, a); });
}

bool richtext_ctl::split_cells(view* v) {
  return history.run_edit_action(v, u"split cells", [&](action* a) { return split_selected_cells(v, a); });
}

}  // namespace html::behavior
