// Numbers read out of values the way the document layer wants them: lengths in their own
// number (thousandths put back) and 0 for units that need a context to become a number.
#pragma once

#include <cstdint>

namespace tool {

class value;

// Integers, floats, durations, angles and lengths as their number; any other type gives def.
// A length in a unit without a stored number (none, number, keyword, zero, vmin, vmax) is 0.
double to_double_or(const value& v, double def);

// Booleans, integers, 64-bit integers and colours give the low 32 bits of their payload;
// floats round half away from zero; strings are read as a leading decimal integer; lengths
// give their whole number in the units that have one without a context; enumerations their
// code. Everything else is 0.
int32_t to_int_rounded(const value& v);

}  // namespace tool
