// Helpers of the list tests: a list's value as text, its current option, and mouse records
// that name an icon element (the pointer on an option's own icon).
#pragma once

#include <initializer_list>
#include <string>

#include "controls_page.h"
#include "html/view/event_mouse.h"

namespace controls_test {

// The list's value items joined by commas (each after "s" or "n" for its type when typed),
// "undefined" when there is none.
inline std::string list_value_items(controls_page& p, const char16_t* list, bool typed) {
  tool::value v = p.value(list);
  if (v.is_undefined()) return "undefined";
  std::string out;
  for (const tool::value& item : v.array_items()) {
    if (!out.empty()) out += ',';
    if (typed) out += item.is_string() ? "s" : "n";
    out += test_support::ascii(item.to_string().to_slice());
  }
  return out;
}

inline tool::value value_array(std::initializer_list<tool::value> items) {
  tool::value out = tool::value::make_array(0);
  for (const tool::value& item : items) out.push(item);
  return out;
}

// The id of the last element under the list with the current bit; "-" when none.
inline std::string current_in(controls_page& p, const char16_t* list) {
  std::string found = "-";
  html::element_walker walk(nullptr, p.at(list));
  for (html::element* e = nullptr; walk.next(e) && e;) {
    tool::ustring id;
    if (e != p.at(list) && e->has_state(html::state::current) && e->attributes.try_get(html::attribute::id_id, id))
      found = test_support::ascii(id.to_slice());
  }
  return found;
}

// A main-button record of the kind at the target whose icon element is the given one.
inline void mouse_on_icon(controls_page& p, int kind, const char16_t* target, const char16_t* icon) {
  html::event_mouse rec(p.at(target), kind);
  rec.buttons = 1;
  rec.position = rec.view_position = p.middle(target);
  rec.mouse_element = p.at(icon);
  p.v()->send_mouse_event(p.at(target), rec);
  p.settle();
}

}  // namespace controls_test
