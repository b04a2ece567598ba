// The lists whose value is the set of their checked options (the multiple, check-mark and
// check-tree lists): attaching with several "selected" options, the value as an array of the
// checked leaves, and the mouse rules of the multiple and check-mark kinds.
#include <vector>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/select_ctl.h"
#include "html/dom/element_walker.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_mouse.h"

namespace html::behavior {

namespace {

constexpr const char16_t* checked_leaf_selector = u"option:not(:node):checked,[role='option']:not(:node):checked";
constexpr const char16_t* leaf_selector = u"option:not(:node),[role='option']:not(:node)";

}  // namespace

// Options hidden under a shut node keep their "selected" too: the value, which counts them,
// then reads what the markup says.
void select_ctl::attach_checked(view* v, element* list) {
  element_ = list;
  current_ = nullptr;
  selected_ = nullptr;
  stray_current_ = true;
  value_parser_ = value_parser_for(tool::wchars(u"auto"));
  const uint32_t selected_attribute = attribute_id_of(tool::string("selected"));
  element_walker walk(nullptr, list);
  for (element* d = nullptr; walk.next(d) && d;) {
    if (d == list || !is_option(*v, d) || !d->attributes.has(selected_attribute)) continue;
    d->derive_attribute_states();
    d->state = (d->state | state::checked) & ~uint64_t(state::unchecked);
    // One keyboard cursor: the first checked item.
    if (!current_.ptr() && is_item_(*v, d)) d->state |= state::current, current_ = d;
    d->restyle_now(v);
  }
  list->ensure_layout(v);
}

bool select_ctl::set_checked_value(view* v, element* list, const tool::value& val) {
  bool was = notifying_;
  notifying_ = true;
  if (element* c = current_.ptr()) change_option_state(v, list, c, 0, state::current);
  clear_selection(v, list, true);
  // Checked options the list cannot reach now (under a shut node) go as well.
  select_each(v, list, tool::wchars(checked_leaf_selector), [&](element* o) {
    change_option_state(v, list, o, 0, state::checked | state::anchor);
    return false;
  });
  tool::value items = val;
  if (items.type() == tool::value::t_object && items.units() == 0) items.materialize();
  std::vector<tool::value> wanted;
  if (items.is_array())
    for (const tool::value& item : items.array_items()) wanted.push_back(item);
  else if (!items.is_undefined())
    wanted.push_back(items);
  // Each value checks the first option it equals; one walk serves them all.
  std::vector<bool> found(wanted.size(), false);
  size_t left = wanted.size();
  if (left)
    select_each(v, list, tool::wchars(leaf_selector), [&](element* o) {
      tool::value own = option_value(v, o);
      for (size_t i = 0; i < wanted.size(); ++i) {
        if (found[i] || !own.equals(wanted[i], true)) continue;
        found[i] = true;
        --left;
        change_option_state(v, list, o, state::checked, 0);
      }
      return left == 0;
    });
  notifying_ = was;
  return true;
}

void select_ctl::get_checked_value(view* v, element* list, tool::value& out) const {
  out = tool::value();
  select_each(v, list, tool::wchars(checked_leaf_selector), [&](element* o) {
    out.push(option_value(v, o));
    return false;
  });
}

void select_ctl::toggle_checked(view* v, element* list, element* option) {
  if (option->state & state::checked) change_option_state(v, list, option, 0, state::checked);
  else change_option_state(v, list, option, state::checked, 0);
}

bool select_ctl::multiple_option_mouse(view* v, element* list, event& ev, element* item) {
  bool main = ev.get_buttons() == 1;
  if (ev.get_type() == event_mouse::mouse_down && !main) return true;
  bool picks = ev.get_type() == event_mouse::mouse_down || (ev.get_type() == event_mouse::mouse_move && main && item != current_.ptr());
  if (!picks) return false;
  set_current_option(v, list, item, ev.get_flags(), 1);
  notify_change(v, list, item, select_reason::mouse);
  return true;
}

bool select_ctl::checkmark_option_mouse(view* v, element* list, event& ev, element* item) {
  bool main = ev.get_buttons() == 1;
  if (ev.get_type() == event_mouse::mouse_move && main) {
    if (item != current_.ptr()) set_current_option(v, list, item, ev.get_flags(), 0);
    return true;
  }
  if (ev.get_type() != event_mouse::mouse_down) return false;
  if (!main) return true;
  set_current_option(v, list, item, ev.get_flags(), 0);
  // Only a click on the option's own check box toggles it.
  if (ev.get_icon_element() == item) {
    toggle_checked(v, list, item);
    notify_change(v, list, item, select_reason::mouse);
  }
  notify_option_state(v, item, select_reason::mouse);
  return true;
}

}  // namespace html::behavior
