// Offering records to the controls of an element before its own defaults: every control of the
// chain subscribed to the record's group sees it, in order, until the element leaves the view.
// Disabled elements are offered only gestures and behavior records.
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/view/event_handler.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"

namespace html {

bool view::offer_to_controls(element* e, event& ev, bool even_disabled) {
  if (!e || !e->behaviors || (!even_disabled && e->has_state(state::disabled))) return false;
  uint32_t bit = uint32_t(ev.get_group());
  bool taken = false;
  element_handle hold(e);
  visit_behaviors(e->behaviors, [&](ctl* b) {
    if ((b->subscriptions & bit) && offer_event(*b, this, e, ev)) taken = true;
    return !view_membership(this).belongs(e);
  });
  return taken;
}

bool view::on_element_event(element* e, event& ev) {
  int group = ev.get_group();
  return offer_to_controls(e, ev, group == event_group::behavior || group == event_group::gesture);
}

// A control's answer also marks the record handled for the elements after this one.
bool view::offer_group_to_controls(element* e, event& ev, bool even_disabled) {
  if (!offer_to_controls(e, ev, even_disabled)) return false;
  ev.code |= event::handled;
  return true;
}

bool view::offer_mouse_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, false); }
bool view::offer_key_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, false); }
bool view::offer_focus_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, false); }
bool view::offer_scroll_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, false); }
bool view::offer_command_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, false); }
bool view::offer_gesture_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, true); }
bool view::offer_exchange_to_controls(element* e, event& ev) { return offer_group_to_controls(e, ev, false); }

}  // namespace html
