// The global functions "printf" and "scanf": C-style formatting of script values into a new
// string, and reading values out of a text into a new array.
#pragma once

#include "quickjs.h"

namespace qjs {

// printf(format, ...values)
JSValue printf_function(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
// scanf(format, text)
JSValue scanf_function(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs
