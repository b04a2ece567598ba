// The clickable control: a press sent at once when the main button goes down, a click posted
// when it comes up over a pressed element, presses repeated while it is held, and the
// activation event as a click.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/buttons.h"
#include "html/dom/element.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int clickable_reason_mouse = 0, clickable_reason_activation = 2;

}  // namespace

bool clickable::on_method_call(view* v, element* e, method_params& call) {
  if (call.call_kind != method_params::click) return false;
  post_behavior_event(v, e, behavior_code::click, clickable_reason_mouse);
  return true;
}

bool clickable::on_event(view* v, element* e, event& ev) {
  if (ev.get_code() != behavior_code::activate || ev.target.ptr() != e) return false;
  post_behavior_event(v, e, behavior_code::click, clickable_reason_activation);
  return true;
}

bool clickable::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_buttons() != 1 || target_in_popup(ev, e)) return false;
  switch (ev.get_type()) {
    case event_mouse::mouse_down:
      e->state |= state::pressed;
      e->ensure_style(v);
      send_behavior_event(v, e, behavior_code::press, clickable_reason_mouse);
      // The press decides the focus: the view leaves it where it is.
      v->focus_request_redirected = 1;
      return false;
    case event_mouse::mouse_up: {
      bool was_pressed = e->has_state(state::pressed);
      e->state &= ~uint64_t(state::pressed);
      if (was_pressed) post_behavior_event(v, e, behavior_code::click, clickable_reason_mouse);
      return was_pressed;
    }
    case event_mouse::mouse_double: post_behavior_event(v, e, behavior_code::press, clickable_reason_mouse); return true;
    case event_mouse::mouse_tick:
      if (!e->has_state(state::pressed) || !pointer_over(v, e, ev)) return false;
      post_behavior_event(v, e, behavior_code::press, clickable_reason_mouse);
      return true;
    default: return false;
  }
}

}  // namespace html::behavior
