// UTF-16 code points and character positions over the engine's wide text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

inline bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Removes one code point from the front of s: 0 at the end; a surrogate pair gives its code
// point; a lone surrogate is given back as it is, except a high surrogate ending the text,
// which gives 0.
char32_t utf16_next(wchars& s);

// Writes c as 1 unit (below 0x10000) or a surrogate pair (to 0x10FFFF) and returns the count
// of units; larger values write nothing and return 0.
int utf16_encode(char32_t c, char16_t out[2]);

// Moves the index position within text by count characters (negative: backwards), a surrogate
// pair counting as one and a lone surrogate as one, stopping at 0 and at the length; true when
// every step was made.
bool advance_chars(wchars text, int64_t count, size_t& position);

}  // namespace tool
