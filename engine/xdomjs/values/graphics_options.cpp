// The option readers of the graphics members that take an options object ("draw").
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Reads one named property of an options object for both typed readers below. Only undefined
// selects the default, so null or a string still goes through the conversion, whose result is cast
// to T. A property getter that throws ends the read with exec_exception before any conversion.
template <class T, class Convert>
T graphics_option(JSContext* ctx, JSValueConst options, const char* name, T default_value, Convert convert) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, options, name));
  if (JS_IsException(v.get())) throw exec_exception();
  return JS_IsUndefined(v.get()) ? default_value : T(convert(ctx, v.get()));
}

}  // namespace

float xcontext::get_float_option(JSValueConst options, const char* name, float default_value) {
  return graphics_option(ctx_, options, name, default_value, js_to_number);
}

int32_t xcontext::get_int_option(JSValueConst options, const char* name, int32_t default_value) {
  return graphics_option(ctx_, options, name, default_value, js_to_int);
}

}  // namespace qjs
