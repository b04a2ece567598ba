// Transition groups: the name first, then durations (the duration, then the delay) and easings
// in any order. Names are looked up without registering them, so unknown text adds nothing
// to the process-wide property registry.
#include "html/style/transition_values.h"

#include "html/markup/css_property_names.h"
#include "html/style/animated_effect.h"
#include "html/style/style.h"
#include "html/style/value_parsers.h"

namespace html {

namespace {

constexpr int32_t transition_property_id = 210;

}  // namespace

bool parse_transition_timing(tool::string& name, transition_item& item, tool::slice<tool::value> words) {
  if (!words.length || !words[0].is_string()) return false;
  name = tool::string::construct_from_wide(words[0].get_chars());
  item.forward_duration = item.forward_delay = 0;
  item.forward_easing = ease::easing();
  item.forward_easing.curve = ease::curve_by_name(u"quad-out", 8);
  bool have_duration = false;
  for (size_t i = 1; i < words.length; ++i) {
    const tool::value& w = words[i];
    if (w.type() == tool::value::t_duration) {
      (have_duration ? item.forward_delay : item.forward_duration) = duration_ms_from_value(w);
      have_duration = true;
      continue;
    }
    ease::easing e = ease::from_value(w);
    if (!e.curve) return false;
    item.forward_easing = e;
  }
  return true;
}

bool parse_transition_item(transition_item& item, tool::slice<tool::value> words, style* s) {
  tool::string name;
  if (!parse_transition_timing(name, item, words)) return false;
  if (s) {
    if (int32_t code = transition_effect_code(name.to_slice())) {
      s->effect = animated_effect_pool::get(animated_effect(item, code));
      return false;
    }
  }
  int32_t id = css_property_id_scan(name.c_str());
  if (id < 0 || id == transition_property_id) return false;
  item.property_id = uint32_t(id);
  return true;
}

void style::parse_transition_value(style& s, tool::slice<tool::value> items) {
  s.effect = nullptr;
  s.transition = nullptr;
  if (items.length == 1 && is_none_value(items[0])) {
    s.transition = transition_def::none();
    return;
  }
  transition_item item;
  if (items.length && items[0].is_array()) {
    // A group of one word arrives as the word itself.
    for (const tool::value& group : items) {
      tool::slice<tool::value> words = group.is_array() ? group.array_items() : tool::slice<tool::value>(&group, 1);
      item = transition_item();
      if (parse_transition_item(item, words, nullptr)) s.add_transition_item(item);
    }
  } else if (parse_transition_item(item, items, &s)) {
    s.add_transition_item(item);
  }
}

}  // namespace html
