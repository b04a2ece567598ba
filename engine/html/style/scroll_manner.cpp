// What a style's scroll manner says about animated scrolling.
#include "html/style/style.h"
#include "tool/value/value_objects.h"

namespace html {

bool style::is_animation_enabled(int axis) const {
  const tool::value& manner = axis == 0 ? scroll_manner_x : scroll_manner_y;
  if (!manner.is_function()) return true;
  tool::value flag = manner.get_function()->get_named_arg(tool::wchars(u"animation"));
  return flag.is_undefined() || flag.get_bool(true);
}

}  // namespace html
