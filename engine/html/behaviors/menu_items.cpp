// What the menus call an item, a submenu and the current item, and the walks over a menu's
// items. Walks take no recursion, so menus nested to any depth cost no stack.
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/menus.h"
#include "html/dom/element_walker.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/popup.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The next element of the menu's walk after e: nested menus are passed over unless deep.
element* next_in_menu(element* e, element* menu, bool deep) {
  // The root is itself a MENU, so e != menu exempts it; without that test a shallow walk started
  // at the menu would skip its whole content.
  if (!deep && e != menu && e->tag_id() == tag::id_menu) return next_element_after(e, menu);
  return next_element_in_order(e, menu);
}

}  // namespace

// An LI counts wherever it stands, but an OPTION only as a direct child of a MENU; inside a
// wrapper element it needs the role like anything else. Disabled elements are refused first, so
// neither tag nor role can make them items.
bool is_menu_item(view*, element* e) {
  if (!e || e->is_disabled()) return false;
  if (e->tag_id() == tag::id_li) return true;
  if (e->tag_id() == tag::id_option && e->parent() && e->parent()->tag_id() == tag::id_menu) return true;
  tool::ustring role;
  return read_attribute(e, "role", role) && role == u"menu-item";
}

bool is_visible_menu_item(view* v, element* e) { return is_menu_item(v, e) && e->is_visible_up_to(v); }

element* find_submenu(view*, element* item) {
  if (!item) return nullptr;
  // The walk starts after the item, so an item that is itself a MENU does not find itself.
  for (element* at = next_element_in_order(item, item); at; at = next_element_in_order(at, item))
    if (at->tag_id() == tag::id_menu) return at;
  return nullptr;
}

void collect_visible_items(view* v, element* menu, element_list& out) {
  for (element* at = next_in_menu(menu, menu, false); at; at = next_in_menu(at, menu, false))
    if (is_visible_menu_item(v, at)) out.push(element_handle(at));
}

bool menu_contains_item(view* v, element* menu, element* e) {
  if (!e || e == menu || !e->is_inside(menu, false) || !is_visible_menu_item(v, e)) return false;
  // Not inside a menu nested below this one.
  for (element* at = e->parent(); at && at != menu; at = at->parent())
    if (at->tag_id() == tag::id_menu) return false;
  return true;
}

// An element in a nested submenu resolves to the outer item that holds it. With LI A > MENU > LI
// B, asking the outer menu about B rejects B, because a MENU lies between, and climbs on to A.
element* find_menu_item_of(view* v, element* menu, element* e) {
  for (element* at = e; at && at != menu; at = at->parent())
    if (menu_contains_item(v, menu, at)) return at;
  return nullptr;
}

element* find_current_item(view* v, element* menu) {
  for (element* at = next_in_menu(menu, menu, false); at; at = next_in_menu(at, menu, false))
    if (at->has_state(state::current) && is_visible_menu_item(v, at)) return at;
  return nullptr;
}

// The walk is deep and tests is_menu_item alone, so a hidden item or one in a nested menu can be
// chosen, which find_current_item would not return.
void mark_first_current(view* v, element* menu, bool flag) {
  element* first = nullptr;
  if (!flag)
    for (element* at = next_in_menu(menu, menu, true); at && !first; at = next_in_menu(at, menu, true))
      if (is_menu_item(v, at)) first = at;
  (first ? first : menu)->set_state(v, state::current);
}

void prepare_menu_items(view* v, element* menu) {
  uint32_t popup_attribute = attribute_id_of_cstr("popup");
  for (element* at = next_in_menu(menu, menu, false); at; at = next_in_menu(at, menu, false)) {
    if (!is_menu_item(v, at)) continue;
    // The bit is cleared directly in the state word, not through a call that takes the view.
    // Disabled elements were skipped above and keep their state and attribute.
    at->state &= ~uint64_t(state::current);
    if (find_submenu(v, at)) at->set_attribute(popup_attribute, tool::ustring(), v);
    else at->remove_attribute(popup_attribute, v);
  }
}

bool show_submenu(view* v, element* item, element* submenu, int placement) {
  if (!v || !submenu) return false;
  // Preparing comes before showing, so the popup never appears with a current item left from its
  // last use.
  prepare_menu_items(v, submenu);
  popup_placement r;
  r.code = placement;
  r.mode = 514;
  r.x = r.y = popup_placement::unset;
  return v->show_popup(submenu, item, r);
}

element* popup_owner_of(element* menu) { return is_open(menu) ? menu->get_owner_element() : nullptr; }

bool has_control_type(const element* e, int type) {
  for (ctl* b = e->behaviors.ptr(); b; b = b->next.ptr())
    if (b->get_type() == type) return true;
  return false;
}

// A null related element counts as having left. A submenu opened from the popup lies inside its
// owner chain, so moving focus there does not. The type test must precede the cast, as only a
// focus event has the related element.
bool focus_left_popup(view* v, element* popup, const event& ev) {
  if (!is_open(popup) || ev.get_type() != event_focus::focus_out || ev.is_sinking()) return false;
  const element* to = static_cast<const event_focus&>(ev).related.ptr();
  return !to || !to->is_inside_owner_chain(v, popup, true);
}

bool forward_key_to_current(view* v, element* current, event& ev) {
  if (!current) return false;
  element* sub = find_submenu(v, current);
  // A key from inside the submenu has been offered to it on its way up.
  element* from = ev.target.ptr();
  if (sub && from && from->is_inside_owner_chain(v, sub, true)) return false;
  // An open, focusable submenu gets the key in place of the item. With a closed or unfocusable one
  // nobody is offered it, and the false result leaves the key to the caller.
  if (sub && is_open(sub) && sub->has_state(state::focusable)) return v->offer_key_to_controls(sub, ev);
  if (!sub) return v->offer_key_to_controls(current, ev);
  return false;
}

}  // namespace html::behavior
