// Numbers written with a CSS unit in script source (10px, 1.5em, 250ms, 90deg) become Length,
// Duration and Angle objects: the hook the number scanner asks when a letter follows a number.
#pragma once

#include "quickjs.h"

namespace qjs {

// 1 with a frozen value object and the end of the unit when the text starts with a known unit;
// 0 to leave the text to the engine's own suffixes. Never throws.
int unit_literal_hook(JSContext* ctx, double value, const char* unit, const char** unit_end, JSValue* out);

}  // namespace qjs
