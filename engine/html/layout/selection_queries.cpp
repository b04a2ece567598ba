// What scripts do with a selection context beyond reading it: setting both ends at once, asking
// whether a position or an element lies inside, finding the elements inside, and the table cell
// the selection is in or the cells it spans.
#include "html/dom/common_ancestors.h"
#include "html/dom/node.h"
#include "html/dom/selector_query.h"
#include "html/layout/selection_ctx.h"

namespace html {
bool selection_ctx::select(view* v, bookmark to_caret, bookmark to_anchor) {
  // Both ends are tested before either is set, so a refused position leaves the selection as it
  // was.
  if (!accepts_position(to_caret) || !accepts_position(to_anchor)) return false;
  if (to_anchor.is_live() && !to_anchor.same_as(to_caret)) {
    // The anchor is set first, and the second call then extends from it to the caret.
    set_caret(v, to_anchor, false);
    set_caret(v, to_caret, true);
  } else {
    set_caret(v, to_caret, false);
  }
  return true;
}

bool selection_ctx::contains_position(view* v, const bookmark& b) {
  if (!caret.is_live() || !anchor.is_live()) return false;
  // Cells are tested one by one because a block of them is not one document range: two columns of
  // a three-column table leave out the third cell of each row.
  if (selection_type(v) == type_cells) {
    for (const element_handle& cell : selected)
      if (b.is_between(cell->make_start_position(), cell->make_end_position()) || b.is_inside(cell.ptr())) return true;
    return false;
  }
  return b.is_between(anchor, caret);
}

void selection_ctx::find_all_in_selection(view* v, element_list& out, tool::wchars selector) {
  if (!caret.is_live() || !anchor.is_live()) return;
  element* top = common_ancestor_of_nodes(caret.target.ptr(), anchor.target.ptr());
  if (!top) return;
  element_list found;
  select_all(v, found, top, selector);
  // The common ancestor's subtree can reach past both ends, so matches are filtered. Hits are
  // appended; the caller's list is not cleared.
  for (const element_handle& e : found)
    if (contains_element(e.ptr())) out.push(e);
}

element* selection_ctx::find_first_in_selection(view* v, tool::wchars selector) {
  element_list found;
  find_all_in_selection(v, found, selector);
  // The list's handles go on return, so the pointer keeps nothing alive.
  return found.length() ? found[0].ptr() : nullptr;
}

element* selection_ctx::caret_element(view* v) {
  if (!has_valid_position()) return nullptr;
  // A block of several cells falls through to the comparison of both ends' cells below.
  if (selection_type(v) == type_cells && first_row == last_row && first_column == last_column)
    return selected.length() == 1 ? selected[0].ptr() : nullptr;
  node* at = caret.target.ptr();
  element* e = at ? at->get_element_self() : nullptr;
  element* cell = e ? e->get_table_cell_ancestor() : nullptr;
  if (!cell || !anchor.is_live()) return cell;
  element* from = anchor.target->get_element_self();
  return from && from->get_table_cell_ancestor() == cell ? cell : nullptr;
}

// Tells only of a block of several cells: rows 1 to 1 with columns 2 to 3 give true, while a
// single cell or selected text gives false.
bool selection_ctx::has_selection(view* v) {
  if (!has_valid_position() || selection_type(v) != type_cells || !section) return false;
  return first_row != last_row || first_column != last_column;
}

}  // namespace html
