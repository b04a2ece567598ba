// Reading numbers from the front of wide text with the engine's own rules for white space,
// radix prefixes, signs and exponents. Every reader consumes what it read: on return the slice
// starts after it.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

// Unsigned integers after leading white space. Radix 0 picks it from the text: "0x" before a
// hexadecimal digit is hexadecimal, a leading "0" octal, else decimal; radix 16 skips an
// optional "0x". Radices other than 16 read the digits 0-9 below the radix. The value wraps on
// overflow. True when at least one digit was read.
bool parse_uint32(wchars& s, uint32_t& result, unsigned radix = 0);
bool parse_uint64(wchars& s, uint64_t& result, unsigned radix = 0);

// Signed forms: a "-" or "+" must be the very first character. False for an empty slice.
bool parse_int32(wchars& s, int32_t& result, unsigned radix = 0);
bool parse_int(wchars& s, int64_t& result, unsigned radix = 0);

// A decimal floating-point number ("-1.5e3", ".5", "2."), or fallback when no digit is found.
double parse_double(wchars& s, double fallback);
// True when any character was consumed; result is the number, 0 when there was none.
bool try_parse_float(wchars& s, double& result);

}  // namespace tool
