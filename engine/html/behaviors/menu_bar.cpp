// A menu bar: pressing an item, or Enter or Down on it, drops its menu down; while a menu is
// down the bar follows the pointer from item to item, and Right and Left move along the bar.
// Menus open once the event being handled is done, so that the press that opens one is not
// taken as a press outside it.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/menus.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The reason flag of pointer actions (reason 1 - flag is 0).
constexpr int bar_by_pointer = 1;

// Follows the owner chain, so focus inside a dropped menu counts as focus in the bar.
bool focus_inside(view* v, element* bar) {
  element* f = v->focus_element.ptr();
  return f && f->is_inside_owner_chain(v, bar, true);
}

void close_submenu_of(view* v, element* item) {
  element* sub = find_submenu(v, item);
  if (is_open(sub)) v->close_popup(sub, false);
}

}  // namespace

bool menu_bar_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

void menu_bar_ctl::queue_show_popup(view* v, element* bar, element* item, int flag) {
  v->post_functor_handle(tool::handle<tool::functor>(new delayed_show_popup(this, v, bar, item, flag != 0, true)), false);
}

// Moves the current mark along the bar. When open is true the old item's menu closes and the new
// one's is queued; when false only the mark moves. The flag becomes the event's reason, 1 - flag,
// so the pointer gives 0 and other actions give 1. A null item just clears the old mark.
void menu_bar_ctl::set_current_item(view* v, element* bar, element* item, int flag, bool open) {
  element_handle old(find_current_item(v, bar));
  if (old && old.ptr() != item) {
    old->clear_state(v, state::current);
    if (open) close_submenu_of(v, old.ptr());
  }
  if (!item) return;
  if (!item->has_state(state::current)) {
    item->set_state(v, state::current);
    post_behavior_event(v, item, behavior_code::menu_item_current, 1 - flag, bar);
  }
  // Reached even if the item was already current, so pressing a marked item still drops its menu.
  // The focus test means menus drop only while the bar or one of its menus has the focus.
  if (open && find_submenu(v, item) && focus_inside(v, bar)) queue_show_popup(v, bar, item, flag);
}

void menu_bar_ctl::open_item_popup(view* v, element* bar, element* item, int, bool select_menu) {
  element* sub = find_submenu(v, item);
  // Does nothing if the menu is already down or the item no longer lies inside the bar.
  if (!sub || is_open(sub) || !item->is_inside(bar, false)) return;
  element_handle hold(sub);
  sub->set_state(v, state::focusable);
  // If the menu could not be shown, none of its items is marked.
  if (!show_submenu(v, item, sub, submenu_placement())) return;
  mark_first_current(v, sub, select_menu);
}

bool menu_bar_ctl::move_current(view* v, element* bar, bool forward) {
  // Focus goes to the bar first, because the old menu is closed below and the focus_inside test
  // must still hold for the next menu to be queued.
  v->set_focus_guarded(bar, event_focus::by_code, false);
  element_list items;
  collect_visible_items(v, bar, items);
  if (items.is_empty()) return false;
  element_handle old(find_current_item(v, bar));
  // Without a current item, Right starts at the first and Left at the last. The step wraps: of 4
  // items, Left from index 0 gives (0 + 4 - 1) % 4 = 3.
  size_t n = items.length(), next = forward ? 0 : n - 1;
  for (size_t i = 0; i < n; ++i)
    if (items[i] == old) next = forward ? (i + 1) % n : (i + n - 1) % n;
  element_handle item = items[next];
  // With a single item the step leads back to itself, and its menu is not closed.
  if (old && old != item) {
    close_submenu_of(v, old.ptr());
    old->clear_state(v, state::current);
  }
  item->set_state(v, state::current);
  post_behavior_event(v, item.ptr(), behavior_code::menu_item_current, 1, bar);
  if (find_submenu(v, item.ptr()) && focus_inside(v, bar)) queue_show_popup(v, bar, item.ptr(), 0);
  return true;
}

void menu_bar_ctl::leave(view* v, element* bar) {
  element* current = find_current_item(v, bar);
  // An item whose menu is down keeps its mark, so the pointer can leave the bar for the menu.
  if (current && !current->has_state(state::owns_popup)) current->clear_state(v, state::current);
}

bool menu_bar_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  bool main = ev.get_buttons() == 1;
  element* item = find_menu_item_of(v, e, ev.target.ptr());
  switch (ev.get_type()) {
    case event_mouse::mouse_leave:
      if (ev.target.ptr() == e) leave(v, e);
      return false;
    case event_mouse::mouse_move: {
      // Keeps a resting pointer from undoing a keyboard move. With the pointer on item A, Right
      // remembers A and moves to B; small moves over A are ignored, and the first move off A
      // forgets it, after which the bar follows the pointer again.
      if (item && item == remembered_item.ptr()) return false;
      remembered_item.reset();
      element* current = find_current_item(v, e);
      // Merely passing over the bar marks nothing: the pointer is followed only if some item is
      // already current.
      if (!item) leave(v, e);
      else if (current && current != item) set_current_item(v, e, item, bar_by_pointer, true);
      return false;
    }
    case event_mouse::mouse_down:
    case event_mouse::mouse_double:
      // A press on an item whose menu is already down is used up without dropping it again.
      if (main && item && !item->has_state(state::owns_popup)) {
        element_handle hold(item);
        // Must come before set_current_item, which queues the menu only if the focus is inside the
        // bar.
        v->set_focus_guarded(e, event_focus::by_mouse, false);
        set_current_item(v, e, item, bar_by_pointer, true);
      }
      return true;
    case event_mouse::mouse_up:
      if (!main || !item || item != find_current_item(v, e)) return false;
      // An item with a menu gets no click, since the press already queued that menu.
      if (!find_submenu(v, item)) post_behavior_event(v, item, behavior_code::menu_item_click, 0, e);
      return true;
    default: return false;
  }
}

bool menu_bar_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.is_handled()) return false;
  element_handle current(find_current_item(v, e));
  // The current item is offered the key first, so an open menu can use the arrows and Enter before
  // the bar does.
  if (forward_key_to_current(v, current.ptr(), ev)) return true;
  if (ev.get_type() != 0) return false;
  int key = ev.get_key_code();
  if (key == keys::enter || key == keys::down || key == keys::keypad_enter) {
    if (!remembered_item) remembered_item = current.ptr();
    if (find_submenu(v, current.ptr())) {
      // Shown directly and not through the queue, since no press is involved, with the request to
      // select in the new menu.
      open_item_popup(v, e, current.ptr(), 0, true);
      return false;
    }
    if (!current) return false;
    post_behavior_event(v, current.ptr(), behavior_code::menu_item_click, 1, e);
    return true;
  }
  if (key != keys::right && key != keys::left) return false;
  // Stored before the move, so it names the item being left, which on_mouse then ignores.
  remembered_item = current.ptr();
  return move_current(v, e, key == keys::right);
}

bool menu_bar_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  // Sent by a menu that closed after a click. The item it hung from becomes current and the bar
  // takes the focus, with open false so that the menu does not drop again.
  if (ev.get_type() == behavior_code::menu_owner_notice && target && target->parent() == e) {
    element_handle hold(target);
    set_current_item(v, e, target, 0, false);
    v->set_focus_guarded(e, event_focus::by_code, false);
    return true;
  }
  // Activating a list item anywhere inside the bar becomes a click with reason 1, as for Enter; a
  // disabled item is left out.
  if (ev.get_type() == behavior_code::activate && target && target->tag_id() == tag::id_li && target->is_inside(e, false) &&
      !target->is_disabled()) {
    post_behavior_event(v, target, behavior_code::menu_item_click, 1, e);
    return true;
  }
  return false;
}

}  // namespace html::behavior
