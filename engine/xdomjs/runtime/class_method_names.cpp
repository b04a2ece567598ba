#include "xdomjs/runtime/class_method_names.h"

namespace qjs {

// The " at " is looked for after the first character of the event part, so that the event
// name itself is never empty.
bool split_class_method_name(tool::wchars name, tool::wchars& event_name, tool::wchars& selector) {
  if (name.length < 3 || !name.starts_with(tool::wchars(u"on "))) return false;
  tool::wchars text = name.sub(3);
  int64_t at = text.length > 1 ? text.sub(1).index_of(tool::wchars(u" at ")) : -1;
  event_name = at < 0 ? text : text.head(size_t(at) + 1);
  selector = at < 0 ? tool::wchars() : text.sub(size_t(at) + 5);
  return true;
}

}  // namespace qjs
