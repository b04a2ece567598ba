// The view's defaults around an element's controls: behavior records (live-region
// announcements before the controls see them), exchange records (the drag-over state of the
// element whose control took the drag), element timers, and the element's value as its
// controls or the element define it.
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/event_exchange.h"
#include "html/view/view.h"

namespace html {

bool view::handle_behavior_event(element* e, event& ev) {
  if (!e) return false;
  if (ev.code == event_behavior::type_content_change)
    if (int live = e->get_aria_live(); live != element::live_off) {
      event_behavior announce(e, event_behavior::type_live_announcement);
      announce.set_source(e);
      announce.set_reason(live);
      post_event(announce, true);
    }
  return on_element_event(e, ev);
}

bool view::handle_behavior_state_event(element* e, event& ev) {
  if (!e) return false;
  if (ev.code == event_exchange::drag_enter) {
    if (!offer_exchange_to_controls(e, ev)) return false;
    e->set_state(this, state::drag_over);
    return true;
  }
  int type = ev.code & ~event::sinking;
  if ((type == event_exchange::drag_leave || type == event_exchange::drag_cancel) && e->has_state(state::drag_over)) {
    e->clear_state(this, state::drag_over);
    refresh_element_area(e, {});
  }
  return offer_exchange_to_controls(e, ev);
}

bool view::offer_timer_to_controls(element* e, uint64_t key, uint32_t kind) {
  if (!e) return false;
  element_handle hold(e);
  bool taken = false;
  visit_behaviors(e->behaviors, [&](ctl* b) {
    taken = (b->subscriptions & ctl::subscription_timer) && b->on_timer(this, e, key, kind);
    return taken;
  });
  return taken;
}

bool view::get_control_value(element* e, tool::value& out) {
  if (!e) return false;
  element_handle hold(e);
  e->ensure_layout(this);
  bool given = false;
  visit_behaviors(e->behaviors, [&](ctl* b) { return given = b->get_value(this, e, out); });
  if (given) return true;
  tool::ustring text;
  if (e->tag == tag::id_input && e->attributes.try_get(attribute::id_value, text)) {
    out = tool::value::make_string(text.to_slice());
    return true;
  }
  return e->get_own_value(this, out);
}

bool view::set_control_value(element* e, const tool::value& val) {
  if (!e) return false;
  element_handle hold(e);
  e->ensure_layout(this);
  bool taken = false;
  visit_behaviors(e->behaviors, [&](ctl* b) { return taken = b->set_value(this, e, val); });
  return taken || e->set_element_value(this, val);
}

}  // namespace html
