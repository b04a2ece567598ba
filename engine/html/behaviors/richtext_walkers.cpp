// The editor's selection walks and lookups over its own selection and element, and its row
// insertion recorded in its history.
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/row_insertion.h"

namespace html::behavior {

// Runs the editor's selection walks and lookups by passing its own selection context, and for
// selectors its element as well, to the shared functions of the same names. The context is
// dereferenced unchecked, so it has to exist before a call. Row insertion hands over the editor
// and its history, which makes the new row one undoable step.
bool richtext_ctl::for_each_selected_range(view* v, element_visit visit) {
  return behavior::for_each_selected_range(v, *get_selection_ctx(), visit);
}

element* richtext_ctl::find_span_element(view* v, tag_list tags, const attribute_list& wanted) {
  return behavior::find_span_element(v, *get_selection_ctx(), tags, wanted);
}

element* richtext_ctl::find_element_by_selector(view* v, tool::wchars selector) {
  return behavior::find_element_by_selector(v, *get_selection_ctx(), element_, selector);
}

bool richtext_ctl::collect_elements_by_selector(view* v, tool::wchars selector, element_list& out) {
  return behavior::collect_elements_by_selector(v, *get_selection_ctx(), element_, selector, out);
}

bool richtext_ctl::pending_remove_contains_any(tag_list tags) const {
  // Counting down from the length leaves an empty list unread and answers false.
  for (size_t i = pending.pending_remove.length(); i-- > 0;)
    if (contains_any(pending.pending_remove[i].to_slice(), tags)) return true;
  return false;
}

bool richtext_ctl::insert_row_at_boundary(view* v, bookmark position) {
  return behavior::insert_row_at_boundary(v, *this, history, std::move(position));
}

}  // namespace html::behavior
