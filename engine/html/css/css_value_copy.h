// A deep copy of a declared value, with names bound to constants: arrays, maps and calls are
// copied item by item, so that a caller may change the copy (replace its colours and lengths
// by their texts) without touching the style sheet's values.
#pragma once

#include "tool/containers/dictionary.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

using named_constants = tool::dictionary<tool::ustring, tool::value>;

// Every name (a symbol string) that the table binds becomes the bound value; with an empty
// table the copy is plain.
tool::value css_value_copy(const tool::value& v, const named_constants& constants);

}  // namespace html
