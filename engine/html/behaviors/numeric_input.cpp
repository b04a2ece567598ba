// What the numeric inputs do with input: Up, Down, the wheel and the buttons' presses step;
// other keys, named commands and the focus look go to the caption, whose editor edits the text;
// the caption's "change" revalidates and becomes the input's own.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/numeric.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int numeric_reason_mouse = 0, numeric_reason_keyboard = 1, numeric_reason_buttons = 2;

// The wheel turns the value when the focus is in the input or nothing around it scrolls up and
// down.
bool wheel_belongs_to(view* v, element* e) {
  element* f = v->focus_element.ptr();
  if (f && f->is_inside(e, true)) return true;
  // One ancestor that can scroll vertically is enough to refuse the wheel; on_mouse then returns
  // false and leaves the event unhandled.
  for (element* at = e->parent(); at; at = at->parent()) {
    scroll_info info;
    if (at->get_scroll_info(v, info) && at->can_scroll_y(v, info)) return false;
  }
  return true;
}

}  // namespace

// The input itself holds the view's focus, so the caption gets the state bit and a focus event by
// hand, sent straight to its handler with the cause as reason. Without a caption nothing happens.
void numeric_ctl::show_focus(view* v, element* e, bool focused, int cause) {
  element_handle caption(caption_of(v, e));
  if (!caption) return;
  if (focused) caption->state |= state::current;
  else caption->state &= ~uint64_t(state::current);
  event_focus notice(caption.ptr(), focused ? event_focus::focus_got : event_focus::focus_blur);
  notice.reason = uint32_t(cause);
  caption->handle_focus_event(v, notice);
}

bool numeric_ctl::on_focus(view* v, element* e, event& ev) {
  // Only focus changes of the input itself count; those aimed at a descendant leave the caption's
  // look alone.
  if (ev.is_sinking() || ev.target.ptr() != e) return false;
  if (ev.get_type() == event_focus::focus_in) show_focus(v, e, true, ev.get_reason());
  else if (ev.get_type() == event_focus::focus_out) show_focus(v, e, false, ev.get_reason());
  return false;
}

bool numeric_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  int key = ev.get_key_code();
  // Only type 0 steps; an arrow key event of another type goes on to the caption like other keys.
  if (ev.get_type() == 0 && (key == keys::down || key == keys::up)) return step(v, e, key == keys::up, numeric_reason_keyboard);
  element_handle caption(caption_of(v, e));
  // An event already aimed at the caption is not offered to it a second time.
  if (!caption || ev.target.ptr() == caption.ptr()) return false;
  v->offer_key_to_controls(caption.ptr(), ev);
  // Read after the key was offered, so that the value follows the text as just edited.
  value = read_caption(v, e);
  e->refresh(v, 0);
  e->request_restyle(v);
  return false;
}

bool numeric_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  int type = ev.get_type();
  if (type == event_mouse::mouse_wheel) {
    if (!wheel_belongs_to(v, e)) return false;
    return step(v, e, ev.get_wheel_delta() > 0, numeric_reason_mouse);
  }
  if (type != event_mouse::mouse_down && type != event_mouse::mouse_double) return false;
  element* target = ev.target.ptr();
  if (!target || !target->is_inside(e, true)) return false;
  // A press on any part inside asks for the focus on the input, but only a press on the caption is
  // reported as handled.
  v->set_focus_guarded(e, event_focus::by_mouse, false);
  if (target != caption_of(v, e)) return false;
  show_focus(v, e, true, event_focus::by_mouse);
  return true;
}

bool numeric_ctl::on_command(view* v, element* e, event& ev) { return forward_command_to_caption(v, e, ev); }

bool numeric_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  if (ev.get_type() == behavior_code::press && target && target->tag_id() == tag::id_button) {
    // Buttons are told apart by their place among the child elements: index 1 steps up, index 2
    // steps down, and a button elsewhere is ignored.
    if (e->nth_element_child(2) == target) return step(v, e, false, numeric_reason_buttons);
    if (e->nth_element_child(1) == target) return step(v, e, true, numeric_reason_buttons);
    return false;
  }
  // Excluding e keeps the change posted below for the input from being taken for the caption's.
  // Validity is updated before that post, so its listeners find it current.
  if (ev.get_type() == behavior_code::change && target && target != e && target == caption_of(v, e)) {
    update_validity(v, e);
    post_behavior_event(v, e, behavior_code::change, ev.get_reason(), e);
    return true;
  }
  return false;
}

}  // namespace html::behavior
