// The "transform" parser: a list of translate, scale, rotate, skew and matrix calls into a
// transforms list; "none" is an empty list and a refused value is no list at all.
#pragma once

#include "html/css/transform.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

// The target is null afterwards when the value is refused (or holds no call).
void parse_transform_value(tool::handle<transforms>& target, tool::slice<tool::value> items);
// A number (integer, float or 64-bit integer); false for anything else.
bool transform_number(float& out, const tool::value& v);
// Always true: an angle in radians, a number in degrees, anything else 0.
bool transform_angle(float& out, const tool::value& v);

}  // namespace html
