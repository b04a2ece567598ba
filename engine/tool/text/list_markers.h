// The marker text of ordered list items numbered in roman (lower-roman, upper-roman) and
// alphabetic (lower-alpha, upper-alpha) style.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace tool {

// 1994 -> "mcmxciv". An underscore after a letter overlines it (worth a thousand times):
// 4000 -> "mv_". Numbers from 4,000,000 give "???"; 0 and negative numbers give empty text.
string roman_numeral(int64_t number, bool upper);

// Bijective base 26: 1 -> "a", 26 -> "z", 27 -> "aa". Numbers below 1 give empty text.
string alpha_numeral(int64_t number, bool upper);

}  // namespace tool
