// Simple (one-to-one) case mapping of letters, with the Unicode 5.1.0 data.
#pragma once

namespace tool {

// A lower-case or title-case letter gives its upper-case form; anything else is unchanged.
char32_t char_to_upper(char32_t c);
// An upper-case or title-case letter gives its lower-case form; anything else is unchanged.
char32_t char_to_lower(char32_t c);

}  // namespace tool
