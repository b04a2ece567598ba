// Row insertion over the row group's cell grid: the grid tells each cell's first row, and its
// "rowspan" (read as 1..20000) its last, so a span reaching past the rows there still counts.
#include "html/behaviors/row_insertion.h"

#include <algorithm>

#include "html/behaviors/atomic_edits.h"
#include "html/dom/element.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_grid.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/format/format.h"

namespace html::behavior {

namespace {

constexpr int32_t widest_rowspan = table_span_max + 1;

struct row_place {
  element* row = nullptr;
  element* group = nullptr;
  int32_t grid_row = -1;
};

// The row, its row group and its row in the group's grid; no row when the position is not on
// a row of a laid-out table.
row_place place_of(view* v, const bookmark& position) {
  node* n = position.target.ptr();
  if (!n->is_element() || !static_cast<element*>(n)->is_table_row()) return {};
  auto* row = static_cast<element*>(n);
  row->ensure_layout(v);
  element* group = row->get_layout_parent();
  const block_table_body::layout_data* d = group ? block_table_body::data_of(*group) : nullptr;
  if (!d || !group->get_layout_parent() || !row->parent()) return {};
  for (int32_t r = 0; r < d->grid.row_count(); ++r)
    if (d->grid.rows[size_t(r)].row_element.ptr() == row) return {row, group, r};
  return {};
}

// Fills the new row and widens the spans across its place o; the first copy, if any.
element* fill_row(view* v, action* a, const row_place& at, int32_t o, element* new_row) {
  int32_t rows = 0, columns = 0;
  block_table::dimensions(*at.group, rows, columns);
  element* first_copy = nullptr;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      element* cell = block_table::cell_at(*at.group, r, c);
      if (!cell) continue;
      int32_t span = table_cell_rowspan(cell), last = r + span - 1;
      if (r >= o || last < o) {
        if (r != at.grid_row) continue;
        element_handle copy = cell->clone_element(false, true);
        copy->attributes.remove(attribute::id_rowspan);
        new_row->append_child(node_handle(copy.ptr()), nullptr);
        if (!first_copy) first_copy = copy.ptr();
      } else {
        tool::ustring wider = tool::format(u"%d", std::min(span + 1, widest_rowspan));
        change_attr::exec_set(v, cell, a, "rowspan", wider.to_slice());
      }
    }
  return first_copy;
}

}  // namespace

bool insert_row_at_boundary(view* v, editing_ctx& ctx, action_stack& stack, bookmark position) {
  if (!position.is_live()) return false;
  row_place at = place_of(v, position);
  if (!at.row) return false;
  int32_t after = position.is_at_last() ? 1 : 0;
  return stack.run_edit_action(v, u"insert row", [&](action* a) {
    element_handle new_row(new element(tag::id_tr));
    element* first_copy = fill_row(v, a, at, at.grid_row + after, new_row.ptr());
    element* parent = at.row->parent();
    int32_t index = parent->child_position(at.row) + after;
    insert_node::exec(v, ctx, a, parent, index, node_handle(new_row.ptr()));
    if (v) v->update(false);
    if (first_copy) position = first_copy->first_caret_position();
    ctx.set_selection(v, position, bookmark());
    return true;
  });
}

}  // namespace html::behavior
