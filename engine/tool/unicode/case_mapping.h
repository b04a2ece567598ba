// Simple (one-to-one) case mapping of letters, with the Unicode 5.1.0 data.
#pragma once

#include "tool/text/slice.h"

namespace tool {

// A lower-case or title-case letter gives its upper-case form; anything else is unchanged.
char32_t char_to_upper(char32_t c);
// An upper-case or title-case letter gives its lower-case form; anything else is unchanged.
char32_t char_to_lower(char32_t c);
// Whether a and b hold the same letters once each is mapped to lower case.
bool equal_ignoring_case(wchars a, wchars b);

}  // namespace tool
