// Shadow lists are built from the last group to the first, each shadow put in front of the
// chain, so the chain keeps the declaration's order. Lengths and bare numbers (dips) fill x, y,
// blur and spread in turn.
#include "html/style/shadow_values.h"

#include "html/style/value_parsers.h"

namespace html {

tool::handle<shadow_def> parse_shadow_def(tool::slice<tool::value> items) {
  tool::handle<shadow_def> d(new shadow_def());
  length* lengths[] = {&d->offset_x, &d->offset_y, &d->blur, &d->spread};
  size_t length_count = 0;
  bool inset = false, colored = false;
  for (const tool::value& v : items) {
    if (is_none_value(v)) return nullptr;
    if (v.is_symbol()) {
      if (inset || v.get_chars() != tool::wchars(u"inset")) return nullptr;
      inset = true;
      d->kind = shadow_def::inset;
    } else if (is_color_item_value(v)) {
      if (colored) return nullptr;
      colored = true;
      parse_color_value(d->color, v);
    } else if (v.type() == tool::value::t_length || v.type() == tool::value::t_int || v.type() == tool::value::t_float) {
      // Bare numbers are dips.
      if (length_count == 4) return nullptr;
      parse_length_value(*lengths[length_count++], v, length::mode_dip);
    }
  }
  return d;
}

bool parse_shadow_value(tool::handle<shadow_def>& target, tool::slice<tool::value> items) {
  if (!items.length || !items[0].is_array()) {
    target = parse_shadow_def(items);
    return bool(target);
  }
  target = nullptr;
  for (size_t i = items.length; i-- > 0;) {
    if (!items[i].is_array()) return false;
    tool::handle<shadow_def> d = parse_shadow_def(items[i].array_items());
    if (!d) {
      target = nullptr;
      return false;
    }
    d->next = target;
    target = d;
  }
  return true;
}

}  // namespace html
