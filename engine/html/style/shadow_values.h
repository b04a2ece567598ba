// "box-shadow" and "text-shadow": one shadow of lengths, a colour and "inset", or a comma
// list of them, into a chain of shadow definitions in declaration order.
#pragma once

#include "html/css/shadow_def.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

// Whether the target holds a shadow afterwards.
bool parse_shadow_value(tool::handle<shadow_def>& target, tool::slice<tool::value> items);
// Null for "none", a word other than one "inset", a second colour or a fifth length.
tool::handle<shadow_def> parse_shadow_def(tool::slice<tool::value> items);

}  // namespace html
