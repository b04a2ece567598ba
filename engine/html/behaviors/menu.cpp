// A menu element: the pointer and the arrows move its current item, hovering an item opens its
// submenu after 50 ms and leaving one closes it 400 ms later, Right and Left enter and leave
// submenus, Enter and a release click an item. A click closes every menu up the chain.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/menus.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_focus.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Tracks one current item per menu as a state flag on the item's element, and opens, closes or
// clicks from there. Pointer moves go through set_current_item and arm timers, and on_timer does
// the opening or closing later. Keys go to the current item first, and on_key_down acts only on
// what was not taken there. Both paths meet in activate_item, which sends the click at once but
// leaves closing the menus to a posted callback. The open timer is set on the parent menu and the
// close timer on the submenu, so each must be cancelled on the right element.
constexpr uint32_t menu_open_delay = 50, menu_close_delay = 400;
// The one modifier flag the menus' keys allow.
constexpr int menu_free_flag = 0x20;
// A mouse record that carries a second element: a popup elsewhere was pressed.
constexpr int menu_other_popup_code = 257;

// One menu can carry both: the open timer as the parent of a submenu, the close timer as a submenu
// itself.
void kill_menu_timers(view* v, element* menu) {
  v->kill_element_timer(menu, menu_timer::open_submenu, view::view_timer_kind);
  v->kill_element_timer(menu, menu_timer::close_submenu, view::view_timer_kind);
}

// Set on the submenu, so that its own on_timer decides, and its own mouse_enter can cancel the
// closing.
void start_close_timer(view* v, element* submenu) {
  v->set_element_timer(submenu, menu_close_delay, menu_timer::close_submenu, view::view_timer_kind);
}

// After a click: the clicked item's menu, then every open menu up the chain, closes; the owner
// of the clicked item's menu hears it.
void close_menu_chain(view* v, element* item, element* menu, element* owner) {
  v->close_popups_inside(item->parent());
  for (element* at = menu->owner_or_parent(v); at; at = at->owner_or_parent(v)) {
    // Closed elements are stepped over, but the first open one that is not a menu ends the walk,
    // so an ordinary popup holding the menu stays open.
    if (!is_open(at)) continue;
    if (!has_control_type(at, control_type::menu)) break;
    // Cancelled before closing, so that no submenu timer is left pending on a menu being closed.
    kill_menu_timers(v, at);
    v->close_popups_inside(at);
  }
  if (owner) post_behavior_event(v, owner, behavior_code::menu_owner_notice, 0, menu);
}

}  // namespace

bool menu_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

// The reason is 0 when by_keyboard is set and 1 otherwise.
void menu_ctl::notify_current(view* v, element* menu, element* item, bool by_keyboard) {
  post_behavior_event(v, item, behavior_code::menu_item_current, by_keyboard ? 0 : 1, menu);
}

// The by_keyboard argument decides timing more than device. When true, the old submenu closes
// after the delay and opening the new one is left to the caller; when false, both happen at once.
// The mouse handlers below pass true as well, because they open submenus by timer. Returns false
// only if the item was already current, and a null item just clears the mark.
bool menu_ctl::set_current_item(view* v, element* menu, element* item, bool by_keyboard) {
  // A handle and not a bare pointer, since closing the submenu comes before the last use of the
  // old item.
  element_handle old(find_current_item(v, menu));
  if (old && old.ptr() == item) return false;
  if (old) {
    element* sub = find_submenu(v, old.ptr());
    if (is_open(sub)) {
      if (by_keyboard) start_close_timer(v, sub);
      else v->close_popup(sub, false);
    }
    old->clear_state(v, state::current);
  }
  if (!item) return true;
  if (!item->has_state(state::current)) {
    item->set_state(v, state::current);
    notify_current(v, menu, item, by_keyboard);
    v->flush_updates_for(item);
  }
  element* sub = find_submenu(v, item);
  if (!by_keyboard && sub && !is_open(sub)) show_submenu(v, item, sub, submenu_placement());
  return true;
}

bool menu_ctl::move_current(view* v, element* menu, bool forward) {
  element_list items;
  collect_visible_items(v, menu, items);
  if (items.is_empty()) return false;
  // The starting value stands when no item is current: the first going forward, the last going
  // back. Otherwise the step wraps: of 3 items, index 2 goes forward to 0, and 0 goes back to (0 +
  // 3 - 1) % 3 = 2, where adding n keeps the unsigned value from dropping below zero.
  size_t n = items.length(), next = forward ? 0 : n - 1;
  element* current = find_current_item(v, menu);
  for (size_t i = 0; i < n; ++i)
    if (items[i].ptr() == current) next = forward ? (i + 1) % n : (i + n - 1) % n;
  element_handle item = items[next];
  set_current_item(v, menu, item.ptr(), true);
  // An item without a submenu may hold a control of its own, which then gets the focus.
  if (!find_submenu(v, item.ptr()))
    if (element* inner = select_first(v, item.ptr(), u":focusable", false, false)) v->set_focus_guarded(inner, 0, false);
  return true;
}

// The flag is 1 for a pointer release and 0 for Enter, so the click event carries reason 0 or 1. A
// missing or disabled item still returns true, which uses up the event without a click.
bool menu_ctl::activate_item(view* v, element* menu, element* item, int flag) {
  if (!item || item->is_disabled()) return true;
  element* sub = find_submenu(v, item);
  if (sub) {
    if (!is_open(sub)) show_submenu(v, item, sub, submenu_placement());
    return true;
  }
  // Held because the click handler may remove these elements, and the callback uses them later
  // still.
  element_handle hold(item), hold_menu(menu), owner(popup_owner_of(menu));
  set_current_item(v, menu, nullptr, true);
  send_behavior_event(v, item, behavior_code::menu_item_click, 1 - flag, owner.ptr());
  // Closing waits until the current event is done. The weak handle lets the view go away
  // meanwhile, in which case the callback does nothing.
  tool::weak_handle<view> self(v);
  v->post_callback([self, hold, hold_menu, owner] {
    if (tool::handle<view> alive = self.lock()) close_menu_chain(alive.ptr(), hold.ptr(), hold_menu.ptr(), owner.ptr());
  });
  return true;
}

bool menu_ctl::on_timer(view* v, element* e, uint64_t key, uint32_t kind) {
  if (kind != view::view_timer_kind) return false;
  if (key == menu_timer::open_submenu) {
    // The current item is read when the timer fires, not when it was set, so the submenu that
    // opens belongs to the item current by then.
    element* current = is_open(e) ? find_current_item(v, e) : nullptr;
    element* sub = find_submenu(v, current);
    if (!sub || is_open(sub)) return false;
    show_submenu(v, current, sub, submenu_placement());
    return true;
  }
  if (key != menu_timer::close_submenu) return false;
  // Here e is the submenu. It stays open while the pointer is over it, or while the item that owns
  // it is current again.
  if (e->has_state(state::hover) || !is_open(e)) return false;
  element* item = e->get_owner_element();
  if (item && item->has_state(state::current)) return true;
  v->close_popups_inside(e);
  return false;
}

bool menu_ctl::on_focus(view* v, element* e, event& ev) {
  if (focus_left_popup(v, e, ev)) {
    kill_menu_timers(v, e);
    v->close_popup(e, false);
  }
  return false;
}

bool menu_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  bool main = ev.get_buttons() == 1;
  switch (ev.get_type()) {
    case event_mouse::mouse_enter: v->kill_element_timer(e, menu_timer::close_submenu, view::view_timer_kind); return false;
    case event_mouse::mouse_leave: {
      // Leave events of elements inside the menu arrive here too; only the menu's own counts.
      if (ev.target.ptr() != e) return false;
      if (element* current = find_current_item(v, e)) {
        element* sub = find_submenu(v, current);
        // The delay gives the pointer time to cross into the submenu, whose mouse_enter cancels
        // the timer.
        if (is_open(sub)) start_close_timer(v, sub);
        current->clear_state(v, state::current);
      }
      v->kill_element_timer(e, menu_timer::open_submenu, view::view_timer_kind);
      return false;
    }
    case event_mouse::mouse_move: {
      element* item = find_menu_item_of(v, e, ev.target.ptr());
      if (main && item) {
        v->request_scroll_into_view(item, false, view::scroll_instant);
        v->flush_updates_for(item);
      }
      // Over a gap between items item is null, which clears the current mark.
      set_current_item(v, e, item, true);
      element* sub = find_submenu(v, item);
      if (sub && !is_open(sub))
        v->set_element_timer(e, menu_open_delay, menu_timer::open_submenu, view::view_timer_kind);
      else
        v->kill_element_timer(e, menu_timer::open_submenu, view::view_timer_kind);
      return true;
    }
    case event_mouse::mouse_down:
    case event_mouse::mouse_double:
      if (main)
        if (element* item = find_menu_item_of(v, e, ev.target.ptr())) set_current_item(v, e, item, true);
      return true;
    case event_mouse::mouse_up: {
      if (!main) return true;
      element* item = find_menu_item_of(v, e, ev.target.ptr());
      // The release must be over the current item, but no press in this menu is required, so
      // pressing elsewhere, dragging in and releasing also clicks. A release anywhere else drops
      // the mark.
      if (item && item == find_current_item(v, e)) activate_item(v, e, item, 1);
      else set_current_item(v, e, nullptr, true);
      return true;
    }
    case menu_other_popup_code:
      if (static_cast<event_mouse&>(ev).mouse_element_b && is_open(e)) v->close_popup(e, false);
      return false;
    default: return false;
  }
}

bool menu_ctl::on_key(view* v, element* e, event& ev) {
  // A key a menu inside took while bubbling is done with.
  if (ev.is_sinking() || ev.is_handled() || (ev.flags & ~menu_free_flag) != 0) return false;
  element_handle current(find_current_item(v, e));
  // The current item has the first turn, so with several menus open the key can reach an inner one
  // before this one acts on it.
  if (forward_key_to_current(v, current.ptr(), ev)) return true;
  return ev.get_type() == 0 && on_key_down(v, e, current.ptr(), ev);
}

bool menu_ctl::on_key_down(view* v, element* menu, element* current, event& ev) {
  int key = ev.get_key_code();
  element* sub = find_submenu(v, current);
  switch (key) {
    case keys::escape:
      if (!is_open(menu)) return false;
      menu->clear_state(v, state::focusable);
      v->close_popup(menu, true);
      return true;
    case keys::enter:
    case keys::keypad_enter: return activate_item(v, menu, current, 0);
    case keys::right: {
      // Left unhandled when there is nothing to enter, so that a menu bar can use Right to move
      // along.
      if (!sub) return false;
      if (!is_open(sub)) show_submenu(v, current, sub, submenu_placement());
      sub->set_state(v, state::focusable);
      // The submenu is sent a Down key: with no current item yet, its move_current selects the
      // first one. The clone keeps the original event's key code unchanged.
      tool::handle<event> down = ev.clone();
      down->set_key_code(keys::down);
      return v->offer_key_to_controls(sub, *down);
    }
    case keys::left:
      // Left is carried out by the menu that owns the open submenu. The submenu itself, with none
      // open below it, returns false here and lets the key go on.
      if (!sub || !is_open(sub)) return false;
      // The submenu gives up its focusable state before it closes and the focus returns to this
      // menu.
      sub->clear_state(v, state::focusable);
      v->close_popup(sub, false);
      v->set_focus_guarded(menu, event_focus::by_tab_backward, false);
      return true;
    case keys::down:
    case keys::up: return move_current(v, menu, key == keys::down);
    default: return false;
  }
}

}  // namespace html::behavior
