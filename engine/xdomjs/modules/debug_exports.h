// The functions of the debug module "@debug" (the table is in debug_module.cpp).
#pragma once

#include "quickjs.h"

namespace qjs::debug {

using function = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// debug_inspection.cpp: values, console arguments and stack frames as plain data.
function object_kind, sublimated_value, sublimated_value_elements, sublimated_print, frame_variables,
    call_stack_at;

}  // namespace qjs::debug
