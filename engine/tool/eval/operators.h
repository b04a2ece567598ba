// The value semantics of CSS script operators: arithmetic over ints, floats, lengths (as whole
// device pixels through the environment) and strings; comparisons; truth.
#pragma once

#include <cstdint>

#include "tool/eval/opcodes.h"

namespace tool {
class object;
class value;
}  // namespace tool

namespace tool::eval {

struct run_site;

bool is_length_like(const value& v);
// Whole pixels: ints themselves, floats truncated, length-like values through env.
bool pixels_of(const value& v, object* env, int& out);
// The integer value, floats rounded half away from zero (out of range: INT32_MIN).
int32_t rounded_int(const value& v);

// left op right for opcodes 3 to 8 and 31 to 38.
value binary_operation(opcode op, const value& left, const value& right, object* env, const run_site& site);
value negate(const value& v, object* env, const run_site& site);
value logical_not(const value& v);
bool is_true(const value& v);
// "like": the text of text matched against the text of pattern as a wildcard pattern.
bool matches_pattern(const value& text, const value& pattern);
// The less-than rule of min, max and limit.
bool less_than(const value& left, const value& right);

}  // namespace tool::eval
