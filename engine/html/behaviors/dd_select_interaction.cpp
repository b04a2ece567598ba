// How the dropdown reacts: presses on its parts and activation open the popup, Enter, clicks
// and the focus leaving close it, Escape restores the option it opened with; moves in the open
// list show in the caption at once and become one "change" when the popup is dismissed, moves
// while it is closed become a "change" at once.
#include <algorithm>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/dd_select_ctl.h"
#include "html/style/style.h"
#include "html/view/event.h"
#include "html/view/event_command.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// A dismissal and a press that follows it within this time are one gesture: the press that
// closed the popup by a click outside it does not reopen it.
constexpr uint32_t reopen_guard_ms = 402;
constexpr int command_set_current = 1;
constexpr int tab_key = 258;

// Bit 0x20 is masked out before the test, so flags of exactly 0x20 still count as no modifier,
// while 0x21 does not.
bool no_modifier(const event& ev) { return (ev.get_flags() & ~0x20) == 0; }

// Null on either side gives false, so callers can pass event targets and the pressed element
// unchecked.
bool is_inside(element* e, element* part) { return e && part && e->is_inside(part, true); }

bool is_content_sized_length(const length& l) { return l.is_keyword(length::kw_min_content) || l.is_keyword(length::kw_max_content); }

// A width that follows the list's content: a change in the list changes it.
bool width_follows_content(view* v, element* e) {
  // A fixed width is not enough to say no: a width of 200px with a min-width of max-content still
  // follows the list.
  const style* s = e->get_style(v);
  if (!s) return false;
  bool auto_width = s->width.is_undefined() || s->width.is_keyword(length::kw_auto);
  return auto_width || is_content_sized_length(s->width) || is_content_sized_length(s->min_width) || is_content_sized_length(s->max_width);
}

}  // namespace

// 0 means no dismissal yet: a clock that started less than the guard ago must not keep the
// first press from opening. A dismissal at tick 0 is stored as 1, so the time since it is
// taken signed.
bool dd_select_ctl::within_reopen_guard(view* v) const {
  return popup_closed_at_ != 0 && int32_t(v->get_tick_count() - popup_closed_at_) <= int32_t(reopen_guard_ms);
}

bool dd_select_ctl::on_event(view* v, element* e, event& ev) {
  if (!popup_) return false;
  return on_behavior_event(v, e, ev);
}

// Only the requests, dismissals and list changes that belong to this dropdown are acted on, so
// most cases first compare the target or the source with the element or its popup.
bool dd_select_ctl::on_behavior_event(view* v, element* e, event& ev) {
  element* popup = popup_.ptr();
  element* target = ev.target.ptr();
  // Dropping the handled bit lets an event that was already handled still reach its case. The
  // sinking bit stays, which keeps "change" and "sinking change" apart.
  int code = ev.get_code() & ~event::handled;
  switch (code) {
    case behavior_code::press:
      if (!is_part_target(v, e, target)) return false;
      // A press only posts a request; whether the popup opens is decided when open_request
      // arrives, by the checks in that case.
      post_behavior_event(v, e, dropdown_code::open_request, 0, e);
      return true;
    case dropdown_code::open_request:
      // show_popup closes a popup that is already open, so without the popup_is_open test a late
      // or repeated request would shut the list again.
      if (target != e || popup_is_open(e) || within_reopen_guard(v)) return false;
      show_popup(v, e, true);
      return true;
    case behavior_code::activate:
      if (target != e) return false;
      // Activation toggles. The opening half goes through open_request and so obeys the reopen
      // guard; the closing half acts at once.
      if (popup_is_open(e)) hide_popup(v, e, true);
      else post_behavior_event(v, e, dropdown_code::open_request, 0, e);
      return true;
    case behavior_code::popup_ready:
      if (target == popup && current_option_) popup->scroll_element_into_view(v, current_option_.ptr(), false, 2, false);
      return false;
    case dropdown_code::popup_dismissed:
      if (ev.get_source() != popup) return false;
      // A tick count of 0 is stored as 1, because 0 is the mark for "never dismissed".
      popup_closed_at_ = std::max(v->get_tick_count(), 1u);
      mark_list_shown(false);
      e->set_state(v, state::collapsed);
      // Opened on A and moved to B, then C, pending is C and one change is posted. Moved back to
      // A, or with pending cleared by Escape, nothing is posted.
      if (pending_option_ && pending_option_ != option_at_open_)
        post_behavior_event(v, e, behavior_code::change, ev.get_reason(), pending_option_.ptr());
      return false;
    case behavior_code::content_change:
      if (target == e) {
        // New content may have replaced the caption, button or popup, so attach looks them up
        // again before anything uses them.
        attach(v, e);
        v->request_update(e, update_queue::content);
        refresh_after_handlers(v, e);
      } else if (is_inside(target, popup) && width_follows_content(v, e)) {
        // The list's content matters to the dropdown's own size only when its width is taken from
        // that content; with a fixed width no new measuring is asked for.
        e->drop_layout(v);
        v->request_update(e, update_queue::measure);
      }
      return false;
    case event::sinking | behavior_code::change: {
      if (!editable() || target != caption_.ptr()) return false;
      // Typed text is no longer any option's, so both handles are cleared; a pending option left
      // here would post a second change at dismissal.
      current_option_ = pending_option_ = nullptr;
      tool::value typed;
      v->get_element_value(caption_.ptr(), typed);
      v->set_element_value(popup, typed);
      post_behavior_event(v, e, behavior_code::change, ev.get_reason(), caption_.ptr());
      return true;
    }
    case event::sinking | behavior_code::list_changing: {
      if (target != popup) return false;
      element_handle source = ev.get_source();
      update_caption(v, e);
      // While the popup is open the source is only remembered, and popup_dismissed compares it
      // with option_at_open_. While it is closed no dismissal will follow, so the change is posted
      // right here.
      pending_option_ = source;
      if (!popup_is_open(e)) post_behavior_event(v, e, behavior_code::change, ev.get_reason(), source.ptr());
      post_behavior_event(v, e, behavior_code::current_state_change, 0, source.ptr());
      return true;
    }
    case event::sinking | behavior_code::popup_list_change:
      if (target != popup) return false;
      update_caption(v, e);
      // Unlike list_changing, this posts its change at once even with the popup open, and leaves
      // pending_option_ alone.
      post_behavior_event(v, e, behavior_code::change, ev.get_reason(), popup);
      return true;
    default: return false;
  }
}

// The page's own "contentchange" handlers run after the dropdown and may replace the options:
// once they are done the caption shows what the list now holds, never an option taken out.
void dd_select_ctl::refresh_after_handlers(view* v, element* e) {
  // The strong handle keeps the controller alive until the callback runs; the weak one lets the
  // element go in the meantime. The comparison with element_ then also stops a callback that
  // arrives after detach.
  tool::handle<dd_select_ctl> self(this);
  tool::weak_handle<element> dropdown(e);
  v->post_callback([v, self, dropdown] {
    element* e = dropdown.ptr();
    if (!e || self->element_ != e) return;
    self->attach(v, e);
    self->update_caption(v, e);
  });
}

bool dd_select_ctl::on_command(view* v, element* e, event& ev) {
  if (ev.get_command_name() != tool::wchars(u"set-current")) return false;
  // The caption is read back from the list's states, so it is updated only once the command
  // carries the handled bit.
  if (ev.get_type() != command_set_current || !(ev.get_code() & event::handled)) return false;
  update_caption(v, e);
  return true;
}

bool dd_select_ctl::on_mouse(view* v, element* e, event& ev) {
  element* popup = popup_.ptr();
  if (!popup || !popup_is_open(e)) return false;
  element* target = ev.target.ptr();
  // This includes a press on the dropdown's own caption or button: it closes the popup, and the
  // reopen guard then holds back the open request of the same gesture.
  if (ev.get_code() == (event::sinking | event_mouse::mouse_down)) {
    if (is_inside(target, popup)) return false;
    hide_popup(v, e, true);
    return true;
  }
  // Both the press and the release must be in the list. A press that began on the button and was
  // dragged into the list does not close it.
  if (ev.get_code() == event_mouse::mouse_up && is_inside(v->pressed_element.ptr(), popup) && is_inside(target, popup)) {
    hide_popup(v, e, true);
    return true;
  }
  return false;
}

bool dd_select_ctl::on_key(view* v, element* e, event& ev) {
  if (!caption_ || !button_ || !popup_) return false;
  if (ev.get_code() == (event::sinking | 0)) {
    // Even with the popup closed hide_popup moves the focus to the dropdown. Returning false
    // leaves Tab itself to be handled further.
    if (ev.get_key_code() == tab_key) hide_popup(v, e, true);
    return false;
  }
  if (ev.get_code() == 0) return popup_is_open(e) ? on_open_key(v, e, ev) : on_closed_key(v, e, ev);
  if (ev.get_code() == 2 && !popup_is_open(e) && no_modifier(ev)) {
    // The caption is refreshed only if the list took the key.
    if (!popup_->handle_key_default(v, ev)) return false;
    update_caption(v, e);
    return true;
  }
  return false;
}

// Keys other than plain Enter and Escape go to the list, also Enter or Escape pressed with a
// modifier. The popup is held in a handle for the whole call.
bool dd_select_ctl::on_open_key(view* v, element* e, event& ev) {
  element_handle popup = popup_.ptr();
  int key = ev.get_key_code();
  if (key == keys::enter && no_modifier(ev)) {
    hide_popup(v, e, true);
    return true;
  }
  if (key != keys::escape || !no_modifier(ev)) return popup->handle_key_default(v, ev);
  if (auto* list = dynamic_cast<select_ctl*>(popup->find_behavior(tool::chars("select")))) {
    list->set_current_option(v, popup.ptr(), option_at_open_.ptr(), 0, 1);
    update_caption(v, e);
    // Cleared after the restore, since a list_changing arriving during it would set the option
    // again. Null here makes the dismissal post no change.
    pending_option_ = nullptr;
  }
  hide_popup(v, e, true);
  return true;
}

// With a modifier, Down opens the popup and other keys are left alone. Without one, the movement
// keys go straight to the closed list, so plain Down moves the choice and opens nothing.
bool dd_select_ctl::on_closed_key(view* v, element* e, event& ev) {
  int key = ev.get_key_code();
  if (!no_modifier(ev)) {
    if (key != keys::down) return false;
    show_popup(v, e, true);
    return true;
  }
  switch (key) {
    case keys::down: case keys::up: case keys::page_up: case keys::page_down: case keys::home: case keys::end:
      return popup_->handle_key_default(v, ev);
    default: return false;
  }
}

// Uses caption_ unchecked; on_focus tests it before calling.
void dd_select_ctl::restyle_caption(view* v) {
  caption_->drop_style_resources();
  caption_->set_state(v, state::current);
  caption_->restyle_now(v);
}

bool dd_select_ctl::on_focus(view* v, element* e, event& ev) {
  if (!caption_ || !button_) return false;
  element* focus = v->focus_element.ptr();
  bool on_caption = focus && focus == caption_.ptr();
  switch (ev.get_code()) {
    case event_focus::focus_in:
      if (!on_caption) restyle_caption(v);
      else {
        int reason = ev.get_reason();
        bool by_tab = reason == event_focus::by_tab_forward || reason == event_focus::by_tab_backward;
        // Focus on the caption is shown as focus of the whole dropdown, with the tab mark added
        // only when Tab brought it there.
        e->set_state(v, state::focus | (by_tab ? state::tab_focus : 0));
      }
      break;
    case event_focus::focus_out:
      if (on_caption) e->clear_state(v, state::focus | state::tab_focus);
      else restyle_caption(v);
      break;
    case event::sinking | event_focus::focus_out: {
      element* next = ev.get_related_element();
      // Focus moving between the dropdown's own parts keeps the popup. When it leaves, the popup
      // closes with focus false, so the focus is not pulled back from where it went.
      if (!next || !next->is_inside(e, true)) hide_popup(v, e, false);
      break;
    }
    default: return false;
  }
  v->refresh_element_area(e, {});
  return true;
}

}  // namespace html::behavior
