// The functions of the debug module "@debug" (the table is in debug_module.cpp).
#pragma once

#include "quickjs.h"

namespace qjs::debug {

using function = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// debug_inspection.cpp: values and console arguments as plain data.
function object_kind, sublimated_value, sublimated_value_elements, sublimated_print;

}  // namespace qjs::debug
