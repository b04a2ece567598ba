// The check-mark list's keys: Space toggles the current option, Control+A checks or unchecks
// every option.
#include "html/behaviors/control_keys.h"
#include "html/behaviors/select_sets.h"
#include "html/view/event.h"

namespace html::behavior {

// Only a bubbling key-down (type 0) is handled here. Every other key falls through to
// select_ctl::on_key for movement and type-ahead.
bool select_checkmarks_ctl::on_key(view* v, element* e, event& ev) {
  if (!ev.is_sinking() && ev.get_type() == 0) {
    if (ev.get_key_code() == keys::space) {
      element* c = current_.ptr();
      if (!c) return false;
      toggle_checked(v, e, c);
      notify_change(v, e, c, select_reason::keyboard);
      return true;
    }
    if (ev.get_key_code() == 'A' && (ev.get_flags() & keys::ctrl)) {
      check_all(v, e);
      return true;
    }
  }
  return select_ctl::on_key(v, e, ev);
}

// The first option decides for the whole list: with states checked, unchecked, unchecked, all
// three end up unchecked. notifying_ stays raised during the loop to keep the per-option events
// quiet, then gets its earlier value back.
void select_checkmarks_ctl::check_all(view* v, element* list) {
  element* first = first_option(v, list);
  if (!first) return;
  bool check = !(first->state & state::checked);
  bool was = notifying_;
  notifying_ = true;
  for (element* o = first; o; o = step_item(v, list, o, true))
    change_option_state(v, list, o, check ? state::checked : 0, check ? 0 : state::checked);
  notifying_ = was;
}

}  // namespace html::behavior
