// A menu button that shows the chosen item in its CAPTION and carries the item's "value" as its
// own: choosing an item copies it into the caption and posts "change".
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/menus.h"
#include "html/dom/element_walker.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_focus.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Only the very first child element counts as the caption, which is why attach inserts a new one
// at index 0.
element* selector_caption(element* e) {
  element* first = e->get_first_element_child();
  return first && first->tag_id() == tag::id_caption ? first : nullptr;
}

}  // namespace

// Takes the first match in tree order when several items share a value.
element* popup_selector_ctl::item_of_value(view* v, element* menu, const tool::ustring& value) {
  if (!menu) return nullptr;
  for (element* at = next_element_in_order(menu, menu); at; at = next_element_in_order(at, menu))
    if (is_menu_item(v, at) && at->attributes.get(attribute::id_value) == value) return at;
  return nullptr;
}

void popup_selector_ctl::sync_caption(view* v, element* e) {
  tool::ustring value = e->attributes.get(attribute::id_value);
  element* caption = selector_caption(e);
  // Returning here also spares the get_popup call below, which may ask the handlers for a menu.
  if (value.is_empty() || !caption) return;
  element* item = item_of_value(v, get_popup(v, e), value);
  if (!item) return;
  caption->copy_children_from(v, *item);
  v->request_update(e, update_queue::content);
}

bool popup_selector_ctl::attach(view* v, element* e) {
  // A caption already present keeps its content; only a newly made one is filled from the value.
  if (!selector_caption(e)) {
    e->insert_child_at(0, node_handle(new element(tag::id_caption)), v);
    sync_caption(v, e);
  }
  return true;
}

// show_menu calls this before it shows the popup. Marking the chosen item current here lets
// show_menu find it, so the first item is not marked instead.
void popup_selector_ctl::prepare_items(view* v, element* e, element* menu) {
  popup_menu_ctl::prepare_items(v, e, menu);
  menu->state |= state::synthetic;
  tool::ustring value = e->attributes.get(attribute::id_value);
  if (value.is_empty()) return;
  element_list items;
  collect_visible_items(v, menu, items);
  for (const element_handle& item : items) item->clear_state(v, state::current);
  // The walk goes on after a match, so items that share the value are all marked, unlike in
  // item_of_value.
  for (element* at = next_element_in_order(menu, menu); at; at = next_element_in_order(at, menu))
    if (is_menu_item(v, at) && at->attributes.get(attribute::id_value) == value) {
      at->set_state(v, state::current | state::checked);
      at->clear_state(v, state::unchecked);
    }
}

// Stores and shows the choice without posting anything. on_event posts the change itself, so a
// choice made through set_value stays silent.
void popup_selector_ctl::choose(view* v, element* e, element* item) {
  e->set_attribute(attribute::id_value, item->attributes.get(attribute::id_value), v);
  if (element* caption = selector_caption(e)) {
    caption->copy_children_from(v, *item);
    v->request_update(caption, update_queue::content);
  }
  v->request_update(e, update_queue::content);
}

bool popup_selector_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  // Handled here in full, focus included, so the base class does not get this click. An item with
  // an empty value changes nothing, but the focus still goes to the element.
  if (ev.get_type() == behavior_code::menu_item_click && selector_caption(e)) {
    if (target && !target->attributes.get(attribute::id_value).is_empty()) {
      // Keeps the item alive while its content is copied and the change is posted.
      element_handle hold(target);
      choose(v, e, target);
      post_behavior_event(v, e, behavior_code::change, ev.get_reason(), e);
    }
    v->set_focus_guarded(e, event_focus::by_code, false);
    return true;
  }
  if (ev.get_type() == behavior_code::popup_ready)
    if (element* menu = get_popup(v, e); menu && target == menu)
      if (element* current = select_first(v, menu, u":current", false, false))
        v->request_scroll_into_view(current, false, view::scroll_instant);
  return popup_menu_ctl::on_event(v, e, ev);
}

// Matches by text, so the number 3 finds an item whose value is "3". Without a match it returns
// false and the selection stays.
bool popup_selector_ctl::set_value(view* v, element* e, const tool::value& val) {
  element* item = item_of_value(v, get_popup(v, e), val.to_string());
  if (!item) return false;
  choose(v, e, item);
  return true;
}

bool popup_selector_ctl::get_value(view*, element* e, tool::value& out) {
  tool::value::parse_literal(out, e->attributes.get(attribute::id_value).to_slice());
  return true;
}

// The larger of the caption's width and the menu's content width, so the menu's items count even
// while it is closed.
bool popup_selector_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  element* caption = selector_caption(e);
  element* menu = get_popup(v, e);
  if (!caption || !menu) return false;
  out = std::max(caption->resolve_width(v, 0), menu->get_max_content_width(v));
  return true;
}

}  // namespace html::behavior
