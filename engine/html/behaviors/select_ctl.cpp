// The select list's options, value and states: which descendants are options, the value of an
// option as "as" reads it, attaching without events, the current and selected options kept in
// the options' state bits, and the events the list raises when the selection changes.
#include "html/behaviors/select_ctl.h"

#include <windows.h>

#include <algorithm>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"
#include "gool/font.h"

namespace html::behavior {

namespace {

constexpr uint64_t current_bit = state::current, checked_bit = state::checked, anchor_bit = state::anchor;
// A selecting move carries both bits together; a move of the cursor alone uses current_bit only.
constexpr uint64_t selection_bits = current_bit | checked_bit;
constexpr int default_rows = 8;
constexpr const char16_t* option_selector = u"option,[role='option']";

bool role_is_option(element* e) {
  tool::ustring role;
  return read_attribute(e, tool::chars("role"), role) && role == tool::wchars(u"option");
}

// Restyled at once: a pending restyle of two options would merge into one of the whole list,
// which for a long list costs more than the key that moved the current option.
void restyle_option(view* v, element* e) {
  e->restyle_now(v);
  if (v) v->refresh_element_area(e, {});
}

}  // namespace

// Visibility is not tested here, so a hidden option still passes; is_option_item adds that test.
bool is_option(view&, element* e) {
  return e && (e->tag_id() == tag::id_option || role_is_option(e)) && !e->has_state(state::disabled);
}

bool is_option_item(view& v, element* e) { return is_option(v, e) && e->is_visible(&v); }

// A list counts as a popup either by being a popup element of type "select" or by having a parent
// whose control kind is 10. A list without a parent does not qualify.
bool select_ctl::is_popup_list(element* list) const {
  element* p = list ? list->parent() : nullptr;
  if (!p) return false;
  tool::ustring type;
  if (list->tag_id() == tag::id_popup && list->attributes.try_get(attribute::id_type, type) && type == tool::wchars(u"select"))
    return true;
  return p->get_control_kind() == 10;
}

// Sets the initial selection without raising change. The value parser has to be chosen before
// set_value runs, because set_value compares parsed option values.
bool select_ctl::attach(view* v, element* e) {
  element_ = e;
  current_ = nullptr;
  // Options may still hold the current bit from an earlier attachment, so the first move must
  // sweep the list.
  stray_current_ = true;
  // A popup list takes its "as" from the parent element, not from itself.
  element* as_from = is_popup_list(e) ? e->parent() : e;
  tool::ustring as;
  as_from->attributes.try_get(attribute_id_of(tool::string("as")), as);
  value_parser_ = value_parser_for(as.to_slice());
  tool::value initial;
  // A usable value attribute wins; the options' "selected" attributes are consulted only without
  // one.
  if (e->attributes.has(attribute::id_value) && e->get_value_attribute(initial)) {
    set_value(v, e, initial);
  } else {
    element* chosen = nullptr;
    element_walker walk(nullptr, e);
    for (element* d = nullptr; walk.next(d) && d;)
      if (d != e && is_item_(*v, d) && d->attributes.has(attribute_id_of(tool::string("selected")))) {
        chosen = d;
        break;
      }
    if (chosen) {
      // The bits are written directly instead of through change_option_state, which would post
      // events during attach. The unchecked bit is removed because it contradicts checked.
      chosen->state = (chosen->state | current_bit | checked_bit) & ~uint64_t(state::unchecked);
      current_ = chosen;
      selected_ = chosen;
      chosen->restyle_now(v);
    } else if (is_popup_list(e)) {
      // With nothing chosen, a popup list still gets a cursor to move from. selected_ stays null,
      // so the list's value remains undefined.
      if (element* first = first_option(v, e)) {
        first->state |= current_bit;
        current_ = first;
        first->restyle_now(v);
      }
    }
  }
  e->ensure_layout(v);
  return true;
}

// Only the references are dropped. The options keep their state bits, which is why attach marks
// the current bit as possibly stray.
void select_ctl::detach(view*, element*) {
  current_ = nullptr;
  selected_ = nullptr;
  element_ = nullptr;
}

bool select_ctl::get_accessible_focus(view*, element*, element*& out) {
  out = current_.ptr();
  return out != nullptr;
}

bool select_ctl::get_value_text(view* v, element*, tool::ustring& out) {
  element* s = selected_.ptr();
  if (!s) return false;
  out = s->get_value_text(v);
  return true;
}

// The sources are tried in order: "value", "key", then the text. Only a non-empty "value" goes
// through the parser, so value="12" may become a number, while the text " 12 " becomes the string
// 12 after characters up to code 32 are trimmed from both ends.
tool::value option_value_of(view* v, element* option, option_value_parser parse) {
  tool::ustring text;
  if (option->attributes.try_get(attribute::id_value, text))
    return text.is_empty() ? tool::value::make_string(tool::wchars(u"")) : parse(text.to_slice());
  if (option->attributes.try_get(attribute_id_of(tool::string("key")), text)) return tool::value::make_string(text.to_slice());
  text = option->get_value_text(v);
  tool::wchars t = text.to_slice();
  while (t.length && t[0] <= 32) t = t.sub(1);
  while (t.length && t[t.length - 1] <= 32) t = t.sub(0, t.length - 1);
  return tool::value::make_string(t);
}

tool::value select_ctl::option_value(view* v, element* option) const { return option_value_of(v, option, value_parser_); }

// Selects the first option whose value equals val, and clears the selection when val is undefined
// or matches nothing. It returns true in either case. notifying_ is raised so that a value set by
// code is not reported as a user's change.
bool select_ctl::set_value(view* v, element* e, const tool::value& val) {
  bool was = notifying_;
  notifying_ = true;
  element* target = nullptr;
  if (!val.is_undefined())
    select_each(v, e, tool::wchars(option_selector), [&](element* o) {
      if (!option_value(v, o).equals(val, true)) return false;
      target = o;
      return true;
    });
  // If the match is already selected, its bits and the scroll position are left alone.
  if (!target || target != selected_.ptr()) {
    clear_selection(v, e, true);
    if (target) set_current_option(v, e, target, 0, 1);
  }
  notifying_ = was;
  return true;
}

bool select_ctl::get_value(view* v, element*, tool::value& out) {
  element* s = selected_.ptr();
  out = s ? option_value(v, s) : tool::value();
  return true;
}

// Mode 1 moves both the cursor and the selection; another mode moves only the cursor. The old
// options give up their bits before the new one receives them, so a single list does not show two
// selected options at once. The result is true even when nothing had to change.
bool select_ctl::set_current_option(view* v, element* list, element* option, int, int mode) {
  uint64_t bits = mode == 1 ? selection_bits : current_bit;
  element* old = current_.ptr();
  if (old) {
    if (old == option && (old->state & bits) == bits) return true;
    change_option_state(v, list, old, 0, bits);
  }
  // The selected option can differ from the current one after a cursor-only move. With A selected
  // and B current, a mode 1 move to C clears B above, then A here, then marks C.
  if (mode == 1 && selected_.ptr() && selected_.ptr() != old) change_option_state(v, list, selected_.ptr(), 0, bits);
  // Assigned before the bits are set, so change_option_state finds no other current option to
  // clear.
  current_ = option;
  if (mode == 1) selected_ = option;
  if (!option) return true;
  // This must come before the new option gets its bits, since the sweep removes the current bit
  // from every descendant, the new option included.
  if (stray_current_) clear_stray_current(v, list);
  change_option_state(v, list, option, bits, 0);
  scroll_option_into_view(v, list, option);
  return true;
}

void select_ctl::scroll_option_into_view(view* v, element* list, element* option) {
  // A node's own row is its first child; the whole node may be taller than the list.
  if (option->effective_state() & state::tree_node) {
    if (element* row = first_rendered_element(option)) list->scroll_element_into_view(v, row, false, 2, true);
  } else if (list->is_visible_up_to(v)) {
    list->scroll_element_into_view(v, option, false, 2, true);
  }
}

// The list's own moves keep one current option; another may hold the bit only from before an
// attach, or when something else made an option current. The current bit is the element's own
// (no selector derives it), so the walk tests it rather than matching ":current" on every option.
void select_ctl::clear_stray_current(view* v, element* list) {
  // One sweep is enough until attach or a foreign current-state event raises the flag again.
  stray_current_ = false;
  element_walker walk(nullptr, list);
  for (element* d = nullptr; walk.next(d) && d;)
    if (d != list && (d->state & current_bit)) d->clear_state(v, current_bit);
}

// Sets first, then clears, and skips a half whose bits are already as wanted. Each half restyles
// the option and reports checked changes. Setting or clearing the current bit also updates
// current_, so callers must read the old current option beforehand.
void select_ctl::change_option_state(view* v, element* list, element* option, uint64_t set, uint64_t clear) {
  if ((option->state & set) != set) {
    if (set & current_bit) {
      // The previous holder loses the bit here, which keeps the cursor on one option even when the
      // caller did not clear it.
      if (element* old = current_.ptr(); old && old != option) {
        old->state &= ~current_bit;
        restyle_option(v, old);
      }
      current_ = option;
      post_behavior_event(v, option, behavior_code::current_state_change, 0, option, true);
    }
    option->state |= set;
    restyle_option(v, option);
    if (set & checked_bit) notify_option_checked(v, list, option, true);
  }
  if (option->state & clear) {
    option->state &= ~clear;
    restyle_option(v, option);
    if (clear & checked_bit) notify_option_checked(v, list, option, false);
    // The option may have matched through another bit in the mask, so current_ can be a different
    // element. It gives up the bit too, and the list is left without a current option.
    if (clear & current_bit) {
      if (element* c = current_.ptr()) {
        c->state &= ~current_bit;
        restyle_option(v, c);
      }
      current_ = nullptr;
    }
  }
}

// Walks the items and strips the bits, then drops both references. Passing false for with_anchor
// keeps the anchor bit, which a Shift range needs after the old checks are gone. Returns whether
// any item held one of the bits.
bool select_ctl::clear_selection(view* v, element* list, bool with_anchor) {
  uint64_t mask = selection_bits | (with_anchor ? anchor_bit : 0);
  int cleared = 0;
  element_walker walk(nullptr, list);
  for (element* d = nullptr; walk.next(d) && d;)
    if (d != list && (d->state & mask) && is_item_(*v, d)) change_option_state(v, list, d, 0, mask), ++cleared;
  current_ = nullptr;
  selected_ = nullptr;
  return cleared > 0;
}

// The list_changing event goes first, and a handler that returns true suppresses the change event.
// The callers here have already moved the selection by then, so only the event is held back.
void select_ctl::notify_change(view* v, element* list, element* option, int reason) {
  if (notifying_ || notify_changing(v, list, option, reason)) return;
  post_behavior_event(v, list, is_popup_list(list) ? behavior_code::popup_list_change : behavior_code::change, reason, option, true);
}

bool select_ctl::notify_changing(view* v, element* list, element* option, int reason) {
  if (notifying_) return false;
  return send_behavior_event(v, list, behavior_code::list_changing, reason, option);
}

// notifying_ is raised while the handler runs, so selection changes it makes do not raise nested
// events. Resetting to false is correct because the guard above has established that it was false.
void select_ctl::notify_option_state(view* v, element* option, int reason) {
  if (notifying_) return;
  notifying_ = true;
  send_behavior_event(v, option, behavior_code::state_change, reason, option);
  notifying_ = false;
}

// Uses the same code as notify_changing but addresses the option, not the list; the reason carries
// the new state, 1 for checked and 0 for unchecked.
void select_ctl::notify_option_checked(view* v, element*, element* option, bool checked) {
  if (notifying_) return;
  notifying_ = true;
  send_behavior_event(v, option, behavior_code::list_changing, checked ? 1 : 0, option);
  notifying_ = false;
}

// Needs an attached element in a view, otherwise returns false. A null option just clears the
// selection, and notify_change is not called.
bool select_ctl::set_selected_option(view* v, element* option) {
  if (!element_ || !element_->get_document_view()) return false;
  if (option == selected_.ptr()) return true;
  clear_selection(v, element_, true);
  if (option) set_current_option(v, element_, option, 0, 1);
  return true;
}

bool select_ctl::on_event(view* v, element* e, event& ev) {
  // The handled flag is masked out so that a content change is seen even after another handler
  // took it.
  int code = ev.get_code() & ~event::handled;
  if (code == (event::sinking | behavior_code::content_change)) {
    // Options moved out of the list must not stay current or selected, so they lose both the bit
    // and the reference. Returning false below lets the event travel on.
    if (element* c = current_.ptr(); c && !c->is_inside(e, false)) c->state &= ~current_bit, current_ = nullptr;
    if (element* s = selected_.ptr(); s && !s->is_inside(e, false)) s->state &= ~checked_bit, selected_ = nullptr;
    return false;
  }
  // What follows applies to single lists only; other selection kinds leave it here.
  if (ev.is_sinking() || selection_kind() != 0) return false;
  if (ev.get_type() == behavior_code::current_state_change && is_option(*v, ev.get_source())) {
    // An option became current without this list moving its cursor, so two may now hold the bit;
    // the next move sweeps.
    if (ev.get_source() != current_.ptr()) stray_current_ = true;
    return true;
  }
  // The unmasked code is compared, so an activation that is already handled does not match.
  if (ev.get_code() == behavior_code::activate && is_option(*v, ev.target.ptr())) {
    if (set_current_option(v, e, ev.target.ptr(), 0, 1)) notify_change(v, e, ev.target.ptr(), 2);
    return true;
  }
  return false;
}

// Handles "set-current" for the item at or above the target. Without an enabled item the command
// is consumed with no effect. A type_check event is answered true without moving anything;
// type_exec moves the selection quietly.
bool select_ctl::on_command(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_command_name() != tool::wchars(u"set-current")) return false;
  element* item = option_at_or_above(v, e, ev.target.ptr());
  if (!item || item->is_disabled()) return true;
  if (ev.get_type() == event_command::type_check) return true;
  if (ev.get_type() != event_command::type_exec) return false;
  bool was = notifying_;
  notifying_ = true;
  // Layout comes first because set_current_option ends by scrolling the item into view.
  ensure_element_layout(e, v);
  set_current_option(v, e, item, 0, 1);
  notifying_ = was;
  return true;
}

bool select_ctl::on_focus(view*, element*, event& ev) {
  return ev.get_type() == event_focus::focus_in || ev.get_type() == event_focus::focus_out;
}

namespace {

// A dropdown's popup list is at least as tall as the dropdown and at most two fifths of the
// work area left beside it, unless the dropdown itself is taller than that.
int clamp_popup_height(view* v, element* dropdown, int height) {
  // With a work area of 1000 and a dropdown of 30, the limit is 970 * 2 / 5 = 388: a height of 500
  // becomes 388, 200 stays, and 10 becomes 30. With a work area of 600 and a dropdown of 400 the
  // limit is 80, so the result is 400.
  int h = dropdown->border_box(v, 0).height();
  int limit = (v->get_work_area().height() - h) * 2 / 5;
  return h < limit ? std::min(limit, std::max(height, h)) : h;
}

}  // namespace

// Height is the row count times one row. A popup reads "size" from its dropdown; a count of zero
// or less returns false, leaving out unset. The count is truncated, so size 2.5 with rows of 20
// gives 40.
bool select_ctl::get_intrinsic_height(view* v, element* e, int& out) {
  element* dropdown = e->tag_id() == tag::id_popup ? e->parent() : nullptr;
  double rows = default_rows;
  read_number_attribute(dropdown ? dropdown : e, tool::chars("size"), rows);
  if (rows <= 0) return false;
  // The first item stands for all rows; items of other heights are not measured. An empty list
  // uses the rounded font size instead.
  if (element* item = first_option(v, e)) {
    item->ensure_layout(v);
    out = int(rows) * item->border_box(v, 0).height();
  } else {
    tool::handle<gool::font> f = v ? v->get_font(e->get_style(v)) : nullptr;
    out = int(rows) * (f ? int(f->size + 0.5f) : 0);
  }
  if (dropdown && v) out = clamp_popup_height(v, dropdown, out);
  return true;
}

bool select_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  // Room for a vertical scroll bar is added to the content's width.
  out = e->get_max_content_width(v) + GetSystemMetrics(SM_CXVSCROLL);
  return true;
}

}  // namespace html::behavior
