// Moving the list's current option: the rendered walk over its items, the movement codes (next,
// previous, pages, ends, grid cells), the keys that map to them, type-ahead by first letter,
// and the mouse picking the option under the pointer.
#include "html/behaviors/select_ctl.h"

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/markup/attribute_names.h"
#include "html/dom/selector_query.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"
#include "tool/unicode/case_mapping.h"

namespace html::behavior {

namespace {

constexpr int reason_mouse = 0, reason_keyboard = 1;

element* rendered_last_child(element* e) {
  node* n = e->get_last_rendered_child();
  return n && n->is_element() ? static_cast<element*>(n) : nullptr;
}

// One pre-order step over the rendered elements under the list; null at its end. From null a
// forward walk starts at the list's first rendered child, a backward one at its deepest last.
element* rendered_step(view* v, element* list, element* at, bool forward) {
  if (forward) {
    if (!at) return first_rendered_element(list);
    if (element* c = first_rendered_element(at)) return c;
    // Climbs to the nearest ancestor with a following sibling and stops at the list, so the walk
    // cannot leave it.
    for (element* e = at; e && e != list; e = e->get_layout_parent())
      if (element* s = e->get_next_rendered_sibling(v)) return s;
    return nullptr;
  }
  element* e = nullptr;
  if (!at) e = rendered_last_child(list);
  else if (element* s = at->get_previous_rendered_sibling(v)) e = s;
  else {
    // Going backward, a parent comes after its children, but the list itself ends the walk.
    element* p = at->get_layout_parent();
    return p == list ? nullptr : p;
  }
  // A previous sibling is entered at its deepest last descendant. If group G holds a and b and is
  // followed by c, stepping back from c gives b, a, then G.
  for (element* c = e ? rendered_last_child(e) : nullptr; c; c = rendered_last_child(c)) e = c;
  return e;
}

// An item taller than the list can never fit, so it counts when it covers the list's whole height.
// For a list from 0 to 100, an item from 80 to 110 fails, while one from -10 to 120 passes.
bool fully_visible_in(view* v, element* list, element* item) {
  gool::rect l = list->content_box(v, 4), i = item->content_box(v, 4);
  if (i.height() > l.height()) return i.top <= l.top && l.bottom <= i.bottom;
  return l.top <= i.top && i.bottom <= l.bottom;
}

}  // namespace

element* first_rendered_element(element* e) {
  node* n = e->get_first_rendered_child();
  return n && n->is_element() ? static_cast<element*>(n) : nullptr;
}

// The starting element need not be an item itself; elements that are not items are stepped over.
element* select_ctl::step_item(view* v, element* list, element* from, bool forward) const {
  for (element* e = rendered_step(v, list, from, forward); e; e = rendered_step(v, list, e, forward))
    if (is_item_(*v, e)) return e;
  return nullptr;
}

element* select_ctl::first_option(view* v, element* list) const { return step_item(v, list, nullptr, true); }
element* select_ctl::last_option(view* v, element* list) const { return step_item(v, list, nullptr, false); }

// Lets an event on an option's inner element resolve to the option. The list itself is not
// considered.
element* select_ctl::option_at_or_above(view* v, element* list, element* from) const {
  for (element* e = from; e && e != list; e = e->get_layout_parent())
    if (is_item_(*v, e)) return e;
  return nullptr;
}

// The first press goes to the furthest item still fully visible in that direction; once the cursor
// is there, the next one moves about a list height further. A current option is required, which
// navigate checks before calling.
bool select_ctl::page(view* v, element* list, bool down, element*& target) const {
  element* cur = current_.ptr();
  element* remembered = nullptr;
  for (element* e = step_item(v, list, cur, down); e && fully_visible_in(v, list, e); e = step_item(v, list, e, down))
    remembered = e;
  if (remembered) {
    target = remembered;
    return true;
  }
  // The current option is the last fully visible one: a page further by the list's height.
  int height = list->content_box(v, 4).height();
  gool::rect c = cur->border_box(v, 4);
  // For a list 100 tall with rows of 20 and the cursor on the row from 80 to 100, paging down
  // gives a limit of 180 and lands on the row from 160 to 180.
  int limit = down ? c.top + height : c.bottom - height;
  element* last = cur;
  for (element* e = step_item(v, list, cur, down); e; e = step_item(v, list, e, down)) {
    gool::rect r = e->border_box(v, 4);
    // Recorded before the limit test, so near the end of the list the last item reached becomes
    // the target.
    last = e;
    if (down ? r.bottom >= limit : r.top <= limit) break;
  }
  target = last;
  return target != cur;
}

// Turns a movement code into a target, moves there, then reports the change. It returns false when
// there is no target or the target is already current, so on_key reports such a key as not
// handled.
bool select_ctl::navigate(view* v, element* list, int code, int modifiers, int reason) {
  // A current option that has left the list cannot serve as a starting point.
  if (element* c = current_.ptr(); c && !c->is_inside(list, false)) current_ = nullptr;
  element* cur = current_.ptr();
  element* target = nullptr;
  int mode = 1;
  // Yields null without a current option, when its cell is not found, or when the step would make
  // an index negative.
  auto grid_cell = [&](int dr, int dc) -> element* {
    int32_t row = 0, col = 0;
    if (!cur || !list->find_cell(cur, row, col)) return nullptr;
    if (row + dr < 0 || col + dc < 0) return nullptr;
    return list->klass().get_cell_at(*list, row + dr, col + dc);
  };
  switch (code) {
    // Code 0 picks a starting position: the first item with a "selected" attribute is selected,
    // otherwise the first item only becomes current. No change is reported for this code.
    case 0: {
      for (element* e = first_option(v, list); e; e = step_item(v, list, e, true))
        if (e->attributes.has(attribute_id_of(tool::string("selected")))) {
          target = e;
          break;
        }
      if (!target) target = first_option(v, list), mode = 0;
      break;
    }
    case 1: target = cur ? step_item(v, list, cur, true) : first_option(v, list); break;
    case -1: target = cur ? step_item(v, list, cur, false) : last_option(v, list); break;
    case 2:
    case -2:
      if (!cur) target = code == 2 ? first_option(v, list) : last_option(v, list);
      else page(v, list, code == 2, target);
      break;
    case 3: target = last_option(v, list); break;
    case -3: target = first_option(v, list); break;
    case 10:
    case -10:
    case 11:
    case -11: {
      bool column = code == 10 || code == -10;
      int step = code > 0 ? 1 : -1;
      element* cell = grid_cell(column ? 0 : step, column ? step : 0);
      // Where the grid has no cell, the move goes to the last or first option. A cell that exists
      // but is not an item stops the move instead.
      if (!cell) target = code > 0 ? last_option(v, list) : first_option(v, list);
      else if (!is_item_(*v, cell)) return false;
      else target = cell;
      break;
    }
    default: return false;
  }
  if (!target || target == cur) return false;
  set_current_option(v, list, target, modifiers, mode);
  if (code != 0) notify_change(v, list, target, reason);
  return true;
}

// Character events (type 2) feed type-ahead, and only when no flag other than 0x20 is set. For
// key-downs, the flow direction decides which arrows step through the items and which move by grid
// cell: in a horizontal flow Right is the next item and Down the next grid row.
bool select_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  int flags = ev.get_flags();
  if (ev.get_type() == 2) return (flags & ~0x20) == 0 && type_ahead(v, e, char16_t(ev.get_key_code()));
  if (ev.get_type() != 0) return false;
  bool horizontal = e->is_horizontal_flow();
  int code = 0;
  switch (ev.get_key_code()) {
    case keys::right: code = horizontal ? 1 : 10; break;
    case keys::left: code = horizontal ? -1 : -10; break;
    case keys::down: code = horizontal ? 11 : 1; break;
    case keys::up: code = horizontal ? -11 : -1; break;
    case keys::page_up: code = -2; break;
    case keys::page_down: code = 2; break;
    case keys::home: code = -3; break;
    case keys::end: code = 3; break;
    default: return false;
  }
  return navigate(v, e, code, flags, reason_keyboard);
}

// Picks the next match after the current option and wraps to the first. With Apple, Avocado,
// Banana, Apricot and Avocado current, typing "a" picks Apricot, and typing it again picks Apple.
bool select_ctl::type_ahead(view* v, element* list, char16_t typed) {
  char32_t c = tool::char_to_upper(typed);
  element* cur = current_.ptr();
  element *first = nullptr, *next = nullptr;
  select_each(v, list, tool::wchars(u"option:not(:node),[role='option']:not(:node)"), [&](element* o) {
    // What the user cannot pick, the keyboard does not pick either.
    if (!is_item_(*v, o)) return false;
    tool::ustring text = o->get_value_text(v);
    if (text.is_empty() || tool::char_to_upper(text[0]) != c) return false;
    if (!first) first = o;
    // Matches seen before the current option are forgotten here. This runs only if the current
    // option matches the letter itself; from Banana, "a" therefore picks Apple.
    if (o == cur) next = nullptr;
    else if (!next) next = o;
    // Returning false keeps the scan going, since the current option may come after the first
    // match.
    return false;
  });
  element* target = next ? next : first;
  if (!target) return false;
  set_current_option(v, list, target, 0, 1);
  notify_change(v, list, target, reason_keyboard);
  return true;
}

// Handles capture and focus, then passes the item under the pointer to on_option_mouse. Moves and
// releases count only while the list is pressed, so hovering does not change the selection.
bool select_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  bool main = ev.get_buttons() == 1;
  bool pressed = e->has_state(state::pressed);
  switch (ev.get_type()) {
    case event_mouse::mouse_down:
      if (main) {
        // Capture keeps a drag's events coming to the list after the pointer leaves it.
        v->set_capture(e);
        v->set_focus_guarded(e, 1, false);
      }
      break;
    case event_mouse::mouse_up:
      if (!pressed) return false;
      v->set_capture(nullptr);
      break;
    case event_mouse::mouse_move:
      if (!main || !pressed) return false;
      break;
    case event_mouse::mouse_double:
      // The view marks the list pressed by a double click only after its controls saw it.
      if (!main) return false;
      break;
    default: return false;
  }
  element* item = option_at_or_above(v, e, ev.target.ptr());
  return item && on_option_mouse(v, e, ev, item);
}

bool select_ctl::on_option_mouse(view* v, element* list, event& ev, element* item) {
  if (selection_kind() == 1) return multiple_option_mouse(v, list, ev, item);
  if (selection_kind() == 2) return checkmark_option_mouse(v, list, ev, item);
  if (ev.get_buttons() != 1) return false;
  if (ev.get_type() == event_mouse::mouse_move) {
    // Moves within the same option are ignored, so a drag acts once per option entered.
    if (item == current_.ptr()) return false;
    set_current_option(v, list, item, ev.get_flags(), 1);
    return true;
  }
  if (ev.get_type() != event_mouse::mouse_down) return false;
  // Tests the selected option rather than the current one: a popup list's first option may be
  // current without being selected, and pressing it must still pick it.
  if (item == selected_.ptr()) return true;
  set_current_option(v, list, item, ev.get_flags(), 1);
  notify_change(v, list, item, reason_mouse);
  return true;
}

}  // namespace html::behavior
