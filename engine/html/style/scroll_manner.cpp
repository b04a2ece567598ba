// What a style's scroll manner says about scrolling: its keys, and whether a kind of scroll
// animates.
#include "html/style/style.h"
#include "tool/value/value_objects.h"

namespace html {

tool::value style::scroll_manner_key(int axis, tool::wchars key) const {
  const tool::value& manner = axis == 0 ? scroll_manner_x : scroll_manner_y;
  if (!manner.is_function()) return {};
  return manner.get_function()->get_named_arg(key);
}

bool style::is_animation_enabled(int axis) const {
  tool::value flag = scroll_manner_key(axis, tool::wchars(u"animation"));
  return flag.is_undefined() || flag.get_bool(true);
}

bool style::scroll_manner_animates(int axis, tool::wchars key) const {
  tool::value flag = scroll_manner_key(axis, key);
  return flag.is_undefined() ? is_animation_enabled(axis) : flag.get_bool(true);
}

}  // namespace html
