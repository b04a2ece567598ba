// The constructor answers the system error object itself, whose prototype is the standard Error
// prototype, so what it makes is no instance of it.
#include "xdomjs/uv/sys_errors.h"

#include "xdomjs/uv/script_values.h"

namespace qjs::uv {
namespace {

// Not enumerable, so a for-in loop or JSON.stringify over the error shows neither "message" nor
// "errno".
constexpr int error_property_flags = JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE;

// Takes a code already in script numbering; native codes go through new_error, which translates
// first. A number outside the table still makes an error, with the unknown-error text and the
// number itself as "errno".
JSValue error_of_script_code(JSContext* ctx, int script) {
  char buffer[48];
  JSValue text = JS_NewString(ctx, error_text(script, buffer));
  if (JS_IsException(text)) return text;
  JSValue error = JS_NewError(ctx);
  if (JS_IsException(error) ||
      JS_DefinePropertyValueStr(ctx, error, "message", text, error_property_flags) < 0 ||
      JS_DefinePropertyValueStr(ctx, error, "errno", JS_NewInt32(ctx, script), error_property_flags) < 0) {
    // Defining a property takes the text over even when it fails, so the text is still ours to
    // free only if the error object was never made.
    if (JS_IsException(error)) JS_FreeValue(ctx, text);
    JS_FreeValue(ctx, error);
    return JS_EXCEPTION;
  }
  return error;
}

// A missing argument converts to 0, which is no code of the table, so the message is "Unknown
// system error 0".
JSValue construct_sys_error(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t code = 0;
  if (JS_ToInt32(ctx, &code, argc > 0 ? argv[0] : JS_UNDEFINED) < 0) return JS_EXCEPTION;
  return error_of_script_code(ctx, code);
}

JSValue sys_strerror(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t code = 0;
  if (JS_ToInt32(ctx, &code, argc > 0 ? argv[0] : JS_UNDEFINED) < 0) return JS_EXCEPTION;
  char buffer[48];
  return JS_NewString(ctx, error_text(code, buffer));
}

}  // namespace

JSValue new_error(JSContext* ctx, int code) { return error_of_script_code(ctx, script_errno(code)); }

JSValue throw_errno(JSContext* ctx, int code) {
  JSValue error = new_error(ctx, code);
  // The failure's own exception is taken out and dropped, so that the null thrown below is what
  // the script catches.
  if (JS_IsException(error)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    error = JS_NULL;
  }
  return JS_Throw(ctx, error);
}

JSValue new_error_constructor(JSContext* ctx) {
  JSValue ctor = JS_NewCFunction2(ctx, construct_sys_error, "Error", 1, JS_CFUNC_constructor, 0);
  if (JS_IsException(ctor)) return ctor;
  // A prototype of its own, which what it makes does not have: "instanceof" answers false.
  JSValue proto = JS_NewObject(ctx);
  if (JS_IsException(proto)) {
    JS_FreeValue(ctx, ctor);
    return proto;
  }
  // Links the two in both directions with references of their own, so the local one to the
  // prototype can go.
  JS_SetConstructor(ctx, ctor, proto);
  JS_FreeValue(ctx, proto);
  JSValue fn = JS_NewCFunction(ctx, sys_strerror, "strerror", 1);
  if (JS_DefinePropertyValueStr(ctx, ctor, "strerror", fn, JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE) < 0) {
    JS_FreeValue(ctx, ctor);
    return JS_EXCEPTION;
  }
  // Neither writable nor enumerable: plain assignment leaves a constant as it is, though a script
  // may still redefine or delete it.
  for (const error_row& e : error_rows()) {
    if (JS_DefinePropertyValueStr(ctx, ctor, e.name, JS_NewInt32(ctx, e.script), JS_PROP_CONFIGURABLE) < 0) {
      JS_FreeValue(ctx, ctor);
      return JS_EXCEPTION;
    }
  }
  return ctor;
}

}  // namespace qjs::uv
