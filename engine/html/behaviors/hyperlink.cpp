// The link control's presses and clicks, as the buttons have them, with the mouse captured while
// pressed so that the release is heard wherever it happens.
#include "html/behaviors/hyperlink.h"

#include <iterator>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/buttons.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/ctl_factory.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int link_click_code = 128;
// The reason only tells listeners where a click came from. A click made by a method call reports
// the mouse reason.
constexpr int link_reason_mouse = 0, link_reason_keyboard = 1, link_reason_activation = 2;
// The one modifier flag that does not stop Space and Enter.
constexpr int link_free_flag = 0x20;

bool link_activation_key(int key) { return key == keys::space || key == keys::enter || key == keys::keypad_enter; }

}  // namespace

// Only the presence of the attribute counts, so disabled="false" also keeps the focus away.
bool hyperlink_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

bool hyperlink_ctl::get_value(view*, element* e, tool::value& out) {
  tool::string url = e->attributes.get_url(e->get_document_url().to_slice(), attribute::id_href);
  // The address is held as UTF-8 bytes and is decoded to the wide text that script values use.
  out = tool::value::make_string(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()), url.length())));
  return true;
}

bool hyperlink_ctl::set_value(view* v, element* e, const tool::value& val) {
  // An undefined value removes the attribute altogether, which is different from setting an empty
  // "href".
  if (val.is_undefined()) e->remove_attribute(attribute::id_href, v);
  else e->set_attribute(attribute::id_href, val.to_string(), v);
  return true;
}

// Flushes what is already marked as changed, so callers must update the state bits before they
// call it. The pressed argument is not used here.
void hyperlink_ctl::notify_press(view* v, element* e, bool) { v->flush_updates_for(e); }

// The event is posted and not sent, so the caller finishes its own state changes before the
// document reacts.
void hyperlink_ctl::notify_click(view* v, element* e, element* target, int reason) {
  post_behavior_event(v, target, link_click_code, reason, e);
}

bool hyperlink_ctl::on_method_call(view* v, element* e, method_params& call) {
  if (call.call_kind != method_params::click) return false;
  notify_click(v, e, e, link_reason_mouse);
  return true;
}

bool hyperlink_ctl::on_event(view* v, element* e, event& ev) {
  // An activation aimed at a child of the link is refused; the target must be the link itself.
  if (ev.is_sinking() || ev.get_code() != behavior_code::activate || ev.target.ptr() != e) return false;
  notify_click(v, e, e, link_reason_activation);
  return true;
}

bool hyperlink_ctl::on_focus(view* v, element* e, event&) {
  e->refresh(v, 0);
  return false;
}

bool hyperlink_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.target.ptr() != e) return false;
  int key = ev.get_key_code();
  if (ev.get_type() == 0) {
    // The mask takes out the one free flag, so flags of 0x20 pass while 0x21 stops the key.
    if (!link_activation_key(key) || (ev.flags & ~link_free_flag) != 0) return false;
    remembered_key = key;
    e->set_state(v, state::active);
    e->state |= state::pressed;
    notify_press(v, e, true);
    return true;
  }
  if (ev.get_type() != 1) return false;
  // The click comes on the release and only for the key that began the press: Enter down and Enter
  // up click once, while Enter released after being pressed on another element clicks nothing.
  if (e->has_state(state::pressed) && key == remembered_key && remembered_key != 0) {
    e->clear_state(v, state::active);
    e->state &= ~uint64_t(state::pressed);
    // The key is forgotten and the state cleared before the notifications, so a second release
    // cannot click again.
    remembered_key = 0;
    notify_press(v, e, false);
    notify_click(v, e, e, link_reason_keyboard);
    return true;
  }
  remembered_key = 0;
  return false;
}

bool hyperlink_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  bool main = ev.get_buttons() == 1;
  switch (ev.get_type()) {
    case event_mouse::mouse_leave: e->state &= ~uint64_t(state::pressed); return false;
    case event_mouse::mouse_move:
      // The capture keeps moves coming when the pointer is off the link, so hover is kept up to
      // date here. Dragging off clears it and mouse_up then refuses the click; dragging back sets
      // it and the click counts again.
      if (main && pointer_over(v, e, ev) != e->has_state(state::hover)) {
        bool over = !e->has_state(state::hover);
        if (over) {
          e->state |= state::hover;
          e->set_state(v, state::active);
        } else {
          e->state &= ~uint64_t(state::hover);
          e->clear_state(v, state::active);
        }
      }
      return false;
    case event_mouse::mouse_down:
    // The second press of a quick pair arrives as a double click and is treated as a new press, so
    // it too takes the capture and shows the pressed look.
    case event_mouse::mouse_double:
      if (!main) return false;
      e->refresh(v, 0);
      v->set_focus_guarded(e, event_focus::by_mouse, false);
      v->set_capture(e);
      notify_press(v, e, true);
      return true;
    case event_mouse::mouse_up: {
      if (!main) return false;
      e->refresh(v, 0);
      // Taken before the pressed bit is cleared below, since the click depends on it.
      bool clicked = e->has_state(state::pressed) && e->has_state(state::hover);
      // Only the link's own capture is released; one that another element has taken meanwhile is
      // left alone.
      if (v->get_capture() == e) v->set_capture(nullptr);
      e->state &= ~uint64_t(state::pressed);
      if (!clicked) return false;
      notify_press(v, e, false);
      notify_click(v, e, e, link_reason_mouse);
      return true;
    }
    default: return false;
  }
}

void register_hyperlink_behavior(const char* name) {
  // The table has static storage, so the slice made from it stays valid after this call.
  static constexpr factory_row rows[] = {{"hyperlink", register_named_factory<hyperlink_ctl>}};
  register_factory_row({rows, std::size(rows)}, name);
}

}  // namespace html::behavior
