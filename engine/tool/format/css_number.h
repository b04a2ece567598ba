// The number and unit readers of CSS lengths: a single-precision decimal reader and the
// prefix match of a length unit suffix.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

// Reads a number from the front of s after white space: an optional sign, digits, one "."
// (not one that begins ".."), more digits and an exponent; digits accumulate in single
// precision and are scaled by powers of ten taken by repeated squaring. True when a digit was
// read; s is left after the number, or after the spaces and sign when no digit followed. An
// exponent past the range gives infinity, one below it 0, a zero mantissa 0; the sign stays.
bool read_float_w(wchars& s, float& out);
// The number, or def when no digit was read.
float parse_float_w(wchars& s, float def);

struct length_unit_match {
  size_t used = 0;   // characters of the suffix
  int32_t unit = 0;  // the length unit code; 0 when nothing matched
};
// The unit suffix that begins s, compared case-sensitively as a prefix (what follows it is
// not looked at).
length_unit_match parse_length_unit(wchars s);

}  // namespace tool
