// The names of class event methods: "on ", an event name in the listener syntax, and optionally
// " at " and a selector ("on click at button.ok", "on ~keydown.menu").
#pragma once

#include "tool/text/string.h"

namespace qjs {

// The event part and the selector of a method name; false for a name that is no event method.
bool split_class_method_name(tool::wchars name, tool::wchars& event_name, tool::wchars& selector);

}  // namespace qjs
