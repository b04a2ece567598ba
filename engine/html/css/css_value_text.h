// A CSS value given as text, read for one element (its document's base URL).
#pragma once

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class element_context;

// Reads one value (the single-token form of the value parser); false, with out unchanged,
// when the text is no CSS value.
bool parse_css_value(element_context& c, tool::wchars text, tool::value& out);

}  // namespace html
