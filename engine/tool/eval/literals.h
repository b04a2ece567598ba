// The values of CSS script literal tokens.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {
class value;
}

namespace tool::eval {

// An int when the digits fit in 32 bits, else a float.
value number_literal(wchars text);
// A number with a unit; undefined unless the whole text reads as one.
value length_literal(wchars text);
// The text before the 's' of a duration: "2" seconds, "10m" milliseconds.
value duration_literal(wchars text);
// '' is 0, 'a' its code, '^a' the code with bit 31 (a control key), 'ab' the second code.
int32_t char_literal(wchars text);
// The text percent-encoded with the URL path set, as a string of the URL kind.
value url_string(wchars text);

}  // namespace tool::eval
