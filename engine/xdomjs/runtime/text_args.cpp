// Text arguments through the context's string conversions.
#include "xdomjs/runtime/text_args.h"

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {

tool::string text_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  JSValueConst v = arg_at(argc, argv, i);
  // Undefined is caught before the conversion, which would make it the text "undefined"; null is
  // not caught and goes through the conversion.
  return JS_IsUndefined(v) ? tool::string() : js_to_string(ctx, v);
}

tool::ustring wide_text_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  JSValueConst v = arg_at(argc, argv, i);
  return JS_IsUndefined(v) ? tool::ustring() : js_to_wstring(ctx, v);
}

}  // namespace qjs
