// What drives the editors: keys, typed characters and input-method compositions, the mouse,
// focus, commands and the timers of the caret's blinking and of spell checking.
#include <algorithm>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/caret_blink.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/spelling_menu.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_focus.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The first five values of an event's type as on_key receives it; compositions arrive through the
// same handler as keys.
enum editor_key_code : int { key_down_code = 0, key_up_code = 1, key_char_code = 2, composition_update = 3, composition_end = 4 };
constexpr uint64_t spellcheck_timer = 6;
constexpr uint32_t spellcheck_ms = 400;

// The caret move of a key, -1 for other keys.
int caret_move_of(int key, bool ctrl) {
  // Ctrl changes the horizontal moves and Home and End, as Left goes from 0 to 6; Up and Down give
  // the same move with or without it.
  switch (key) {
    case keys::left: return ctrl ? 6 : 0;
    case keys::right: return ctrl ? 7 : 1;
    case keys::up: return 4;
    case keys::down: return 5;
    case keys::home: return ctrl ? 10 : 8;
    case keys::end: return ctrl ? 11 : 9;
    default: return -1;
  }
}

}  // namespace

// Turns the event's place in the view into one relative to the element: with the element at (100,
// 40), an event at (130, 55) gives (30, 15).
gool::point textarea_ctl::element_point(view* v, const event& ev) const {
  gool::point at = element_->get_position_in_view(v), p = ev.get_view_position();
  return {p.x - at.x, p.y - at.y};
}

bool textarea_ctl::on_key(view* v, element* e, event& ev) {
  // A key its context menu took on the way up is not typed.
  if (ev.is_sinking() || ev.is_handled() || !element_) return false;
  int flags = ev.get_flags();
  switch (ev.get_type()) {
    case key_down_code: {
      if (flags & keys::alt) return false;
      int key = ev.get_key_code();
      bool ctrl = flags & keys::ctrl, shift = flags & keys::shift;
      // Enter is handled on key down and inserted as a line feed, though the filter is asked about
      // 13. A character event carrying 13 is turned down below, so one press cannot break the line
      // twice.
      if (key == keys::enter || key == keys::keypad_enter) {
        if (!editable() || !accepts_char(13, true)) return false;
        return insert_text(v, tool::wchars(u"\n"), -1, true);
      }
      if (ctrl && (key == keys::left_shift || key == keys::right_shift)) return switch_direction(v, key == keys::right_shift);
      int kind = caret_move_of(key, ctrl);
      if (kind < 0) return false;
      // An unshifted Left or Right only collapses a selection to its edge: with 3 to 7 selected,
      // Left puts the caret at 3 and Right at 7, without a further step.
      if (!shift && has_selection() && (kind == 0 || kind == 1)) {
        int to = kind == 0 ? selection_start() : selection_end();
        select(v, to, to);
        return true;
      }
      // A standalone editor takes the key even when the caret could not move; otherwise the result
      // of the move is the answer.
      return move_caret(v, kind, shift) || is_standalone();
    }
    case key_up_code: return false;
    case key_char_code: {
      int c = ev.get_key_code();
      if (c == 127) return true;
      // The flags are compared whole, not tested by bit, so Ctrl and Alt together still type,
      // which AltGr relies on where it is reported as that pair.
      if (!editable() || flags == keys::alt || flags == (keys::alt | 32)) return false;
      schedule_spellcheck(v);
      // Control characters such as backspace (8) end here, and so does a code above 0xFFFF, which
      // would lose its upper bits in the cast to one UTF-16 unit.
      if (c < 32 || c > 0xFFFF || !accepts_char(char16_t(c), true)) return false;
      return insert_char(v, char16_t(c));
    }
    case composition_update: {
      if (!editable() || !is_ime_enabled()) return false;
      tool::ustring text = ev.data.is_string() ? ev.data.get_string() : tool::ustring();
      // The selection gives way only to a composition that has text; an empty update just removes
      // the earlier one.
      if (!text.is_empty()) delete_selection_or_char(v, 0);
      // Each update carries the whole composition, so the former text must go before the new one
      // is set, or both would stand in the editor.
      remove_composition(v);
      const auto& k = static_cast<const event_key&>(ev);
      if (!text.is_empty()) set_composition(v, text.to_slice(), k.key_ints[0], k.key_ints[1], k.composition_caret());
      refresh_area(v);
      return true;
    }
    case composition_end: {
      if (!editable() || !is_ime_enabled()) return false;
      tool::ustring text = ev.data.is_string() ? ev.data.get_string() : tool::ustring();
      delete_selection_or_char(v, 0);
      // The provisional text is removed before the final text goes in as an ordinary insertion.
      // With an empty result nothing replaces it, which is how a cancelled composition disappears.
      remove_composition(v);
      if (!text.is_empty()) insert_text(v, text.to_slice(), -1, true, change_reason::ime_commit);
      refresh_area(v);
      return true;
    }
    default: return false;
  }
}

bool textarea_ctl::switch_direction(view* v, bool to_rtl) {
  // Only where the page gives the text a direction is it switched.
  const style* s = element_->get_style(v);
  if (!s || s->direction == style_marker::not_set) return false;
  element_->set_attribute(attribute::id_dir, tool::ustring(to_rtl ? u"rtl" : u"ltr"), v);
  return true;
}

// The handlers share mouse_state_: 0 while a press outside the selection is selecting text, 1
// after a press on the selection, which may become a drag, and 255 when no press is pending.
bool textarea_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking() || !element_) return false;
  bool main = ev.get_buttons() == 1;
  gool::point p = element_point(v, ev);
  switch (ev.get_type()) {
    case event_mouse::mouse_down: {
      int at = index_at_point(v, p);
      bool inside = in_selection(at);
      if (!main) {
        // Another button outside the selection moves the caret there; inside, the selection stays,
        // so that a menu opened on it can still act on it.
        if (!inside) select(v, at, at);
        return false;
      }
      if (!is_multiline() && static_cast<event_mouse&>(ev).mouse_element.ptr() == e) {
        // The press on the field's icon clears it.
        element_handle hold(e);
        // Everything is selected first so that the one delete command takes the whole text.
        v->check_and_exec_command(e, e, tool::wchars(u"edit:selectall"), {});
        v->check_and_exec_command(e, e, tool::wchars(u"edit:delete-next"), {});
        return true;
      }
      v->set_capture(e);
      // The selection must survive this press, since a drag may follow; if none does, the release
      // places the caret.
      if (inside) return mouse_state_ = 1, true;
      mouse_state_ = 0;
      // With Shift the anchor stays and the other end moves: anchor 2 and a press at 9 select from
      // 2 to 9.
      select(v, (ev.get_flags() & keys::shift) ? anchor_index() : at, at);
      return true;
    }
    case event_mouse::mouse_move:
      // State 1 is turned away because extending the selection here would destroy the text about
      // to be dragged.
      if (!main || (mouse_state_ != 0 && mouse_state_ != 255) || ev.get_buttons() == 0) return false;
      set_caret_at_point(v, p, true);
      return true;
    case event_mouse::mouse_up: {
      if (!main) return false;
      if (v->mouse_capture.ptr() == e) v->set_capture(nullptr);
      // Still 1 means the press on the selection never became a drag, so it was a plain click. A
      // drag has already set 255 and skips this.
      if (mouse_state_ == 1) set_caret_at_point(v, p, false);
      mouse_state_ = 255;
      return false;
    }
    case event_mouse::mouse_double:
      if (!main) return false;
      set_caret_at_point(v, p, false);
      // Ctrl makes a double click select as a triple click does.
      select_word_or_line(v, (ev.get_flags() & keys::ctrl) != 0);
      return true;
    case event_mouse::mouse_triple:
      if (!main) return false;
      set_caret_at_point(v, p, false);
      select_word_or_line(v, true);
      return true;
    case event_mouse::mouse_drag:
      if (mouse_state_ != 1) return false;
      drag_selected_text(v);
      return true;
    case event_mouse::mouse_leave:
      e->clear_state(v, state::pressed);
      return false;
    default: return false;
  }
}

bool textarea_ctl::on_focus(view* v, element* e, event& ev) {
  if (ev.target.ptr() != e || !element_) return false;
  int code = ev.get_type();
  if (code == event_focus::focus_out || code == event_focus::focus_blur) {
    stop_blinking(v);
    return false;
  }
  if (code != event_focus::focus_in && code != event_focus::focus_got) return false;
  ensure_element_layout(e, v);
  int cause = ev.get_reason();
  bool by_tab = cause == event_focus::by_tab_forward || cause == event_focus::by_tab_backward;
  // Tabbing into a single-line field selects its whole text. Focus gained otherwise, or in a
  // multiline editor, keeps the caret where it was, and goes to the start only when there was
  // none.
  if (!by_tab || is_multiline()) {
    if (caret_index() < 0) select(v, 0, 0);
    else start_blinking(v);
  } else {
    select(v, 0, text_length());
  }
  // Without this the window detaches the input method, and compositions never come.
  static_cast<event_focus&>(ev).wants_text_input = is_ime_enabled() ? 1 : 0;
  refresh_area(v);
  return false;
}

bool textarea_ctl::on_command(view* v, element* e, event& ev) {
  if (ev.is_sinking() || !element_) return false;
  int kind = ev.get_type();
  if (kind != event_command::type_check && kind != event_command::type_exec) return false;
  tool::ustring name = ev.get_command_name();
  // Checking and executing share one path, told apart by the flag. The state starts negative, so a
  // command that reports none is not marked unavailable.
  int state = -1;
  if (!do_command(v, name.to_slice(), kind == event_command::type_exec, ev.get_result(), state)) return false;
  // The view reads an unavailable command from the record's code.
  if (state > 0) ev.code |= event::not_available;
  return true;
}

bool textarea_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.is_sinking() || !element_) return false;
  switch (ev.get_type()) {
    case behavior_code::input_lang_change:
      // Dropped before the run, so that the checker held for the previous language is not used
      // again.
      spell_checker_ = nullptr;
      run_spellcheck(v);
      return false;
    case behavior_code::context_menu_setup: prepare_context_menu(v, ev); return false;
    case behavior_code::menu_item_click: {
      element* chosen = chosen_replacement(ev);
      if (!chosen || !editable()) return false;
      paste_text(v, chosen->get_text().to_slice());
      return true;
    }
    default: return false;
  }
}

// Serves two timers by key. A caret tick switches the phase between 2, drawn, and 1, hidden; once
// the caret may not show or text is selected, it resets the phase to 0 and answers false.
bool textarea_ctl::on_timer(view* v, element* e, uint64_t key, uint32_t kind) {
  if (kind != view::view_timer_kind || !element_) return false;
  if (key == spellcheck_timer) {
    run_spellcheck(v);
    return false;
  }
  if (key != caret_blink_timer) return false;
  if (is_caret_visible() && !has_selection()) {
    blink_phase = blink_phase == 1 ? 2 : 1;
    refresh_area(v);
    return true;
  }
  blink_phase = 0;
  refresh_area(v);
  return false;
}

// Tells whether a caret may show at all, whatever the blink phase: the element must be editable
// and focused, and the caret must be live.
bool textarea_ctl::is_caret_visible() {
  if (!element_ || !is_editable(element_)) return false;
  return element_->has_state(state::focus) && caret.is_live();
}

void textarea_ctl::start_blinking(view* v) {
  if (!v || !element_) return;
  // Blinking starts in the drawn phase, so the caret appears at once and not after the first
  // interval. With no caret to show, no timer is set.
  blink_phase = is_caret_visible() ? 2 : 1;
  if (blink_phase == 2) v->set_element_timer(element_, caret_blink_ms, caret_blink_timer, view::view_timer_kind);
  refresh_area(v);
}

void textarea_ctl::stop_blinking(view* v) {
  // Reset before the null checks, so the phase is cleared even without a view or an element.
  blink_phase = 0;
  if (!v || !element_) return;
  v->kill_element_timer(element_, caret_blink_timer, view::view_timer_kind);
  refresh_area(v);
}

bool textarea_ctl::draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) {
  if (!v || (!is_caret_visible() && !has_selection() && !highlight_start.is_live() && !selection_->alt_caret.is_live()))
    return false;
  // The selection context is lent to the view only for this drawing and the previous one put back,
  // so content drawn afterwards does not show this editor's selection.
  selection_ctx* previous = v->current_selection_ctx;
  v->current_selection_ctx = selection_.ptr();
  v->draw_element_content(e, gx, origin);
  v->current_selection_ctx = previous;
  return true;
}

bool textarea_ctl::draw_caret(view* v, gool::graphics* gx, const text_position& p) {
  // The drop caret, drawn first when there is one, does not blink.
  bool dropping = selection_->alt_caret.is_live();
  if (!dropping && (blink_phase != 2 || !is_caret_visible() || has_selection())) return false;
  gool::rect r = p.caret_rect();
  // A rectangle without width would paint nothing, so it is widened to 1: left 12 and right 12
  // become 12 and 13.
  if (r.right <= r.left) r.right = r.left + 1;
  gx->fill_rect_color(r, get_caret_color(v));
  return true;
}

bool textarea_ctl::get_caret_rect(view* v, element* e, gool::rect& out) {
  if (!caret.is_live()) return false;
  // The rectangle is read from the layout, which therefore has to be current first.
  ensure_element_layout(e, v);
  out = caret.caret_rect(v);
  return true;
}

}  // namespace html::behavior
