// The coercions through which every binding reads an angle, a duration, a length or a colour:
// objects of the classes, plain numbers and CSS text, in that order of tests as each class
// says; anything else is an om::type_error naming what was expected. Also the arithmetic of
// the records that the coercions and the classes share.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"
#include "quickjs.h"
#include "tool/value/value.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {

// Text "10deg" (a whole number with an angle unit) gives that angle, other text 0 rad; a number
// is radians.
angle_value js_to_angle(JSContext* ctx, JSValueConst v);
// Text "250ms" or "1.5s" gives that duration, other text 0 ms; a number is milliseconds
// (ToInt32, negative 0).
duration_value js_to_duration(JSContext* ctx, JSValueConst v);
// Text is parsed as CSS (a bare number is device pixels; text that is no length gives the
// undefined length); a number is CSS pixels.
html::length js_to_length(JSContext* ctx, JSValueConst v);
// The colour as drawing takes it (ARGB): CSS text (text that is no colour gives transparent
// white), a Color object, or a number read as a colour word (ToInt32).
gool::argb js_to_color(JSContext* ctx, JSValueConst v);

// Angles are kept in radians in 32-bit floats; a quantity in a unit (0 rad, 1 deg, 2 grad,
// 3 turn) and back.
float angle_radians(float quantity, uint32_t unit);
float angle_quantity(angle_value a);
// The native form: the quantity back to radians with the engine's double factors.
tool::value angle_to_value(angle_value a);

// Milliseconds of a duration: truncated toward zero past the rounding noise of a product of
// decimals, and kept within 0 .. 2^31 - 1 (NaN 0).
int32_t duration_milliseconds(double ms);
// The record of a native duration (type 17: its seconds as milliseconds; other values 0 ms).
duration_value duration_from_value(const tool::value& v);
// The native form: seconds, display unit 0.
tool::value duration_to_value(duration_value d);

}  // namespace qjs
