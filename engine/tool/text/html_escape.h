// Escaping of wide text for HTML text and attribute values.
#pragma once

#include "tool/text/string.h"

namespace tool {

// Quote, ampersand, apostrophe and angle brackets as named references, every character below 32
// as a decimal reference ("&#9;"), the rest copied.
ustring html_escape_w(wchars text);

}  // namespace tool
