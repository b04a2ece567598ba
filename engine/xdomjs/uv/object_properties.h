// Defining the data properties of the objects "@sys" makes (addresses, stat results, entries).
#pragma once

#include "quickjs.h"

namespace qjs::uv {

// Defines the property with the value, which it takes over; false when the value is the
// exception marker or the definition fails.
inline bool define_property(JSContext* ctx, JSValueConst obj, const char* name, JSValue value,
                            int flags = JS_PROP_C_W_E) {
  return !JS_IsException(value) && JS_DefinePropertyValueStr(ctx, obj, name, value, flags) >= 0;
}

}  // namespace qjs::uv
