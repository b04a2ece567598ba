// The date input's drop-down and its input: a calendar in a popup below the input, opened by
// Enter, Control+Down and the button; Enter, Tab and Escape (which restores the value from before
// the opening) close it, as does the focus leaving the input. Keys go to the open calendar or else
// to the caption, whose look follows the input's focus.
#include "html/behaviors/calendar_views.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/date_ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/popup.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Below the anchor, its own point from the styles; the flag word and mode the view's placement
// reads.
constexpr int32_t date_popup_placement = 18, date_popup_mode = 0x102;
constexpr int date_tab_key = 258;
// A date value of a date only.
constexpr uint32_t calendar_value_units = 0x10;

element* drop_down_calendar(element* popup) { return popup ? popup->get_first_element_child() : nullptr; }

}  // namespace

element* date_ctl::get_popup(view* v, element* e, bool create) {
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling())
    if (c->tag_id() == tag::id_popup) return c;
  if (!create) return nullptr;
  calendar_date shown{0, 0, 0, zone_offset};
  bool valid = read_caption(v, e, shown);
  element_handle popup(new element(tag::id_popup));
  element_handle calendar(new element(tag::id_widget));
  calendar->set_attribute(attribute::id_type, tool::ustring(u"calendar"), v);
  calendar->set_attribute(attribute_id_of_cstr("popup"), tool::ustring(), v);
  if (valid) calendar->set_attribute(attribute::id_value, cell_value_text(shown), v);
  // Focused only by opening: Tab from the input must not land in the closed drop-down.
  calendar->state |= state::out_of_tab_order;
  popup->append_child(node_handle(calendar.ptr()), v);
  e->append_child(node_handle(popup.ptr()), v);
  return popup.ptr();
}

bool date_ctl::popup_is_open(view* v, element* e) {
  element* popup = get_popup(v, e, false);
  return popup && popup->has_state(state::popup);
}

void date_ctl::show_popup(view* v, element* e) {
  element_handle hold(e);
  element_handle popup(get_popup(v, e, true));
  date_at_open = calendar_date{0, 0, 0, zone_offset};
  read_caption(v, e, date_at_open);
  mirror_focus(v, e, false, event_focus::by_code);
  if (popup_is_open(v, e)) return;
  element_handle calendar(drop_down_calendar(popup.ptr()));
  // The calendar gets its behavior and shows the date before the popup is measured and placed.
  popup->get_style(v);
  if (calendar) calendar->get_style(v);
  if (calendar && date_at_open.is_valid())
    v->set_element_value(calendar.ptr(), tool::value::make_date(date_at_open.to_date_time().ticks, calendar_value_units));
  popup_placement r;
  r.code = date_popup_placement;
  r.mode = date_popup_mode;
  if (!v->show_popup(popup.ptr(), e, r) || !calendar) return;
  v->set_focus_guarded(calendar.ptr(), event_focus::by_code, false);
}

void date_ctl::hide_popup(view* v, element* e) {
  if (popup_is_open(v, e)) v->close_popup(get_popup(v, e, false), false);
}

bool date_ctl::show_popup_default(view* v, element* e) {
  show_popup(v, e);
  return true;
}

void date_ctl::mirror_focus(view* v, element* e, bool focused, int reason) {
  element_handle caption(caption_of(v, e));
  if (!caption) return;
  if (focused) caption->state |= state::current;
  else caption->state &= ~uint64_t(state::current);
  caption->drop_layout(v);
  caption->ensure_layout(v);
  event_focus notice(caption.ptr(), focused ? event_focus::focus_in : event_focus::focus_out);
  notice.reason = uint32_t(reason);
  caption->handle_focus_event(v, notice);
}

bool date_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element_handle hold(e);
  int key = ev.get_key_code();
  bool down = ev.get_type() == 0;
  element_handle calendar(drop_down_calendar(get_popup(v, e, false)));
  if (calendar && popup_is_open(v, e)) {
    if (down && (key == keys::enter || key == keys::keypad_enter || key == date_tab_key)) {
      hide_popup(v, e);
      mirror_focus(v, e, true, event_focus::by_code);
      v->set_focus_guarded(e, event_focus::by_tab_forward, false);
      return key != date_tab_key;
    }
    if (down && key == keys::escape) {
      hide_popup(v, e);
      show_date(v, e, date_at_open);
      mirror_focus(v, e, true, event_focus::by_code);
      return true;
    }
    // Keys aimed at the calendar have been its own already.
    element* target = ev.target.ptr();
    if (target && target->is_inside(calendar.ptr(), true)) return false;
    return calendar->handle_key_default(v, ev);
  }
  int modifiers = ev.get_flags() & (keys::ctrl | keys::shift | keys::alt);
  if (down && (key == keys::enter || key == keys::keypad_enter || (key == keys::down && modifiers == keys::ctrl))) {
    show_popup(v, e);
    return true;
  }
  element_handle caption(caption_of(v, e));
  if (!caption || ev.target.ptr() == caption.ptr()) return false;
  if (!v->offer_key_to_controls(caption.ptr(), ev)) return false;
  calendar_date read{0, 0, 0, zone_offset};
  read_caption(v, e, read);
  date = read;
  return true;
}

bool date_ctl::on_mouse(view* v, element* e, event& ev) {
  int type = ev.get_type();
  element* target = ev.target.ptr();
  if (!target) return false;
  if (!ev.is_sinking() && (type == event_mouse::mouse_down || type == event_mouse::mouse_double)) {
    element* button = first_button_child(v, e);
    if (!button || !target->is_inside(button, true) || e->has_state(state::owns_popup)) return false;
    show_popup(v, e);
    return true;
  }
  if (ev.is_sinking() && type == event_mouse::mouse_down && target == caption_of(v, e)) {
    element_handle hold(e);
    v->set_focus_guarded(e, event_focus::by_mouse, false);
    mirror_focus(v, e, true, event_focus::by_mouse);
  }
  return false;
}

bool date_ctl::on_focus(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element_handle hold(e);
  switch (ev.get_type()) {
    case event_focus::focus_in: mirror_focus(v, e, true, ev.get_reason()); return true;
    case event_focus::focus_out: {
      element* next = ev.get_related_element();
      if (!next || !next->is_inside_owner_chain(v, e, true)) hide_popup(v, e);
      mirror_focus(v, e, false, ev.get_reason());
      return true;
    }
    default: return false;
  }
}

bool date_ctl::on_command(view* v, element* e, event& ev) { return forward_command_to_caption(v, e, ev); }

}  // namespace html::behavior
