// Colours carried by tagged values.
#include "gool/color_value.h"

#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace html {

bool is_color_function_value(const tool::value& v) {
  if (v.type() != tool::value::t_function) return false;
  static const char16_t* const names[] = {u"rgb", u"rgba", u"color", u"hsl", u"hsv", u"tint", u"morph", u"currentcolor"};
  const tool::function_value* call = v.get_function();
  // The type tag is not enough on its own: a function value that yields no function object counts
  // as no colour function.
  if (!call) return false;
  tool::wchars name = call->name.to_slice();
  for (const char16_t* n : names)
    if (name == tool::wchars(n)) return true;
  return false;
}

gool::color_ref value_to_color_ref(const tool::value& v) {
  // The bits pass through unchanged, so a system colour stays a reference until resolve_color
  // turns it into ARGB.
  if (v.type() == tool::value::t_color) return v.bits();
  // Only a null with the inherit unit counts here; any other null falls through to unset.
  if (v.type() == tool::value::t_null && v.units() == tool::value::null_inherit) return gool::color_inherit;
  return gool::color_unset;
}

}  // namespace html
