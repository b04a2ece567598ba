// The multiple list's picking: Control toggles, Shift checks the range from the anchor.
#include "html/behaviors/control_keys.h"
#include "html/behaviors/select_sets.h"
#include "html/view/view.h"

namespace html::behavior {

// Control must be the only modifier to toggle; Control with Shift takes the range branch and keeps
// the existing checks. A plain pick clears everything, anchor included, and makes the option the
// new anchor.
bool select_multiple_ctl::select_with_modifiers(view* v, element* list, element* option, int modifiers) {
  if (!option) return true;
  if (stray_current_) clear_stray_current(v, list);
  constexpr uint64_t picked = state::anchor | state::current | state::checked;
  if (modifiers == keys::ctrl) {
    // An option toggled off still becomes the anchor and the cursor, so a later range can start
    // from it.
    if (option->state & state::checked) change_option_state(v, list, option, state::anchor | state::current, state::checked);
    else change_option_state(v, list, option, picked, 0);
  } else if (modifiers & keys::shift) {
    element* anchor = first_option(v, list);
    while (anchor && !(anchor->state & state::anchor)) anchor = step_item(v, list, anchor, true);
    // Passing false preserves the anchor bit, so successive Shift picks extend from the same
    // option.
    if (!(modifiers & keys::ctrl)) clear_selection(v, list, false);
    if (anchor) {
      check_range(v, list, anchor, option);
      // The keyboard cursor follows the option the range ends at.
      change_option_state(v, list, option, state::current, 0);
    } else {
      change_option_state(v, list, option, state::current, state::checked);
    }
  } else {
    clear_selection(v, list, true);
    change_option_state(v, list, option, picked, 0);
  }
  current_ = option;
  selected_ = option;
  scroll_option_into_view(v, list, option);
  return true;
}

// Walks forward from the anchor; not meeting the option means it lies before, so the ends swap.
// For items A to E with anchor D and option B, the range runs from B to D, both ends included.
void select_multiple_ctl::check_range(view* v, element* list, element* anchor, element* option) {
  element* from = anchor;
  element* to = option;
  element* e = anchor;
  while (e && e != option) e = step_item(v, list, e, true);
  if (!e) from = option, to = anchor;
  for (element* at = from; at; at = at == to ? nullptr : step_item(v, list, at, true))
    change_option_state(v, list, at, state::checked, 0);
}

bool select_multiple_ctl::set_selected_option(view* v, element* option) {
  if (!element_ || !element_->get_document_view()) return false;
  if (!option || option == current_.ptr()) return true;
  return select_with_modifiers(v, element_, option, 0);
}

}  // namespace html::behavior
