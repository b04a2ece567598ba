// The buttons' common interaction: the main button presses (focusing the element) and a release
// over a pressed element clicks; Space, and Enter for the kinds that take it, press and click on
// their key-up; the arrows move the focus among sibling inputs; an activation clicks. Mouse input
// inside an open popup under the element never presses it.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/buttons.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// A press carries one of these reasons, so a listener can tell a mouse press from a key press.
constexpr int abutton_reason_mouse = 0, abutton_reason_keyboard = 1;
// The one modifier flag that does not stop Space and Enter.
constexpr int abutton_free_flag = 0x20;
// An element whose tab index has this value is passed over as a target of the arrow keys.
constexpr int abutton_no_tab_index = int(0x80000000u);

// Both Enter keys pass here, but on_key remembers which one pressed, so a press with one is not
// completed by releasing the other.
bool abutton_is_enter(int key) { return key == keys::enter || key == keys::keypad_enter; }

}  // namespace

// Walks the layout parents from the event's target and stops before the element, so the element's
// own popup state does not count.
bool target_in_popup(const event& ev, element* e) {
  for (element* at = ev.target.ptr(); at && at != e; at = at->get_layout_parent())
    if (at->has_state(state::popup)) return true;
  return false;
}

// Does a fresh hit test at the event's position instead of trusting the event's target. Without a
// view the answer is false.
bool pointer_over(view* v, element* e, const event& ev) {
  element* hit = v ? v->find_element_at(ev.get_view_position(), 0) : nullptr;
  return hit && hit->is_inside(e, true);
}

// The handlers report releases here as well, but a release posts nothing.
void abutton::notify_press(view* v, element* e, element*, bool pressed, bool by_mouse) {
  if (pressed) post_behavior_event(v, e, behavior_code::press, by_mouse ? abutton_reason_mouse : abutton_reason_keyboard);
}

void abutton::notify_click(view* v, element* e, element*) {
  post_behavior_event(v, e, behavior_code::click, abutton_reason_keyboard);
}

// A click asked for by method call goes straight to the click event, leaving focus and the pressed
// state as they are.
bool abutton::on_method_call(view* v, element* e, method_params& call) {
  if (call.call_kind != method_params::click) return false;
  notify_click(v, e, e);
  return true;
}

bool abutton::get_value(view*, element* e, tool::value& out) {
  out = tool::value::make_bool(e->has_state(state::pressed));
  return true;
}

// An activation aimed at the element itself becomes a click and is answered. The element's own
// click gets false, so it travels on.
bool abutton::on_event(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  if (ev.get_code() == behavior_code::activate && ev.target.ptr() == e) {
    notify_click(v, e, e);
    return true;
  }
  // A click of something inside stops here.
  return ev.get_type() == behavior_code::click && ev.target.ptr() != e;
}

// Losing the focus drops the press, so a later key-up or mouse-up finds nothing pressed and does
// not click.
bool abutton::on_focus(view*, element* e, event& ev) {
  if (ev.get_type() == event_focus::focus_blur) e->state &= ~uint64_t(state::pressed);
  return false;
}

// Type 0 sets the pressed state and remembers the key; type 1 turns that into a click. Modifier
// flags are tested for the press but not for the release.
bool abutton::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.target.ptr() != e) return false;
  int key = ev.get_key_code();
  if (ev.get_type() == 0 && (ev.flags & ~abutton_free_flag) == 0) {
    if (abutton_is_enter(key)) {
      remembered_key = key;
      if (!accepts_enter()) return false;
    }
    // Nothing here checks for an earlier press, so a repeated type 0 event posts press again,
    // while the click still waits for type 1.
    if (abutton_is_enter(key) || key == keys::space) {
      e->set_state(v, state::active);
      e->state |= state::pressed;
      remembered_key = key;
      notify_press(v, e, e, true, false);
      return true;
    }
    if (key == keys::right || key == keys::left) return move_focus_among_siblings(v, e, key == keys::right);
    return false;
  }
  // The press must still stand and the key must be the one that made it; a blur or another key in
  // between means no click.
  if (ev.get_type() == 1 && e->has_state(state::pressed) && key == remembered_key &&
      (key == keys::space || (abutton_is_enter(key) && accepts_enter()))) {
    // The states and the key are cleared before the events are posted, so a listener that asks for
    // the value finds the button released.
    e->clear_state(v, state::active);
    e->state &= ~uint64_t(state::pressed);
    remembered_key = 0;
    notify_press(v, e, e, false, false);
    notify_click(v, e, e);
    return true;
  }
  return false;
}

bool abutton::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  // An exact comparison: with a second button held as well, the event does not count as one of the
  // main button.
  bool main = ev.get_buttons() == 1;
  bool in_popup = target_in_popup(ev, e);
  switch (ev.get_type()) {
    case event_mouse::mouse_leave: e->state &= ~uint64_t(state::pressed); return false;
    case event_mouse::mouse_move:
      // Acts when the hit test and the hover flag disagree, so the states change once per crossing
      // of the edge and not on every move.
      if (main && pointer_over(v, e, ev) != e->has_state(state::hover)) {
        if (e->has_state(state::hover)) e->clear_state(v, state::hover | state::active);
        else e->set_state(v, state::hover | state::active);
      }
      return false;
    case event_mouse::mouse_down:
      if (!main || in_popup) return false;
      v->set_focus(e, event_focus::by_mouse, false);
      e->state |= state::pressed;
      notify_press(v, e, e, true, true);
      return true;
    case event_mouse::mouse_double:
      if (!in_popup) notify_press(v, e, e, true, true);
      return true;
    case event_mouse::mouse_up: {
      if (!main || in_popup) return false;
      // Read before the flag is cleared, since it decides both the click and whether the event is
      // answered.
      bool was_pressed = e->has_state(state::pressed);
      e->state &= ~uint64_t(state::pressed);
      notify_press(v, e, e, false, true);
      if (was_pressed) notify_click(v, e, e);
      return was_pressed;
    }
    case event_mouse::mouse_tick:
      // Answered, so that the view goes on repeating while the button is held.
      if (!main || in_popup || !pointer_over(v, e, ev)) return false;
      notify_press(v, e, e, true, true);
      return true;
    default: return false;
  }
}

// Collects the focusable elements at any depth under the parent and focuses the one next to this
// element, wrapping at both ends.
bool move_focus_among_siblings(view* v, element* e, bool forward) {
  if (!v || (e->tag_id() != tag::id_input && e->tag_id() != tag::id_button)) return false;
  element* parent = e->parent();
  if (!parent) return false;
  // The candidates in document order, passing over hidden, invisible and disabled subtrees.
  element_list found, stack;
  stack.push(element_handle(parent));
  while (!stack.is_empty()) {
    element_handle at = stack.pop();
    if (at.ptr() != parent) {
      // Skipping here also skips the subtree, because the children have not been pushed yet. The
      // parent itself is exempt from these tests.
      if (at->is_display_none(v) || !at->is_visible(v) || at->has_state(state::disabled)) continue;
      if (at->get_tab_index() != abutton_no_tab_index) found.push(at);
    }
    // Pushed last to first, so the first child is popped first and the walk keeps document order.
    for (size_t i = at->children.length(); i-- > 0;)
      if (at->children[i]->is_element()) stack.push(element_handle(static_cast<element*>(at->children[i].ptr())));
  }
  size_t count = found.length(), index = count;
  for (size_t i = 0; i < count; ++i)
    if (found[i].ptr() == e) index = i;
  // An index still equal to the count means the element is not a candidate itself, so there is no
  // place to move from.
  if (count < 2 || index == count) return false;
  // With three candidates, forward from 2 gives 3 % 3 = 0 and backward from 0 gives 2 % 3 = 2;
  // adding the count first keeps the unsigned index from going below zero.
  size_t next = forward ? (index + 1) % count : (index + count - 1) % count;
  return v->set_focus_guarded(found[next].ptr(), forward ? event_focus::by_tab_forward : event_focus::by_tab_backward,
                              false);
}

// An input element with a value and no children gets the value as a text child to show. The test
// for children also keeps a second attach from adding the caption twice.
bool button::attach(view* v, element* e) {
  tool::ustring caption;
  if (e->children.is_empty() && e->tag_id() == tag::id_input && e->attributes.try_get(attribute::id_value, caption) &&
      !caption.is_empty()) {
    element_handle text(new element(tag::id_text));
    text->append_child(node_handle(new html::text(caption)), v);
    e->append_child(node_handle(text.ptr()), v);
  }
  return true;
}

}  // namespace html::behavior
