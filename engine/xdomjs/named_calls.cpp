/*
 * Lets native code call script functions by name and evaluate script text, with results handed
 * back as tool::value. A dotted global name and an element's property are looked up differently,
 * but both lead to call_function, which converts the arguments, makes the call and settles any
 * error. The view and element methods at the end find their document's context and enter there. A
 * failed lookup is reported and counts as no function, while a function that throws still counts
 * as found.
 */
#include "xdomjs/named_calls.h"

#include "html/view/view.h"
#include "xdomjs/context.h"
#include "xdomjs/dotted_name.h"
#include "xdomjs/node_wrappers.h"
#include "xdomjs/om_error.h"
#include "xdomjs/value_conversion.h"

namespace qjs {

namespace {

// The script value of the call's result; an error string when it cannot be read.
tool::value result_value(JSContext* ctx, JSValueConst result) {
  try {
    return js_to_value(ctx, result);
  } catch (const om::error& e) {
    return tool::value::make_error(e.what());
  }
}

call_end call_function(context& c, JSValueConst fn, JSValueConst self, tool::slice<tool::value> args, tool::value* out,
                       on_throw thrown) {
  JSContext* ctx = c.engine_context();
  tool::array<JSValue> converted;
  for (const tool::value& a : args) converted.push(value_to_js(ctx, tool::value(a)));
  JSValue result = JS_Call(ctx, fn, self, int(converted.length()), converted.data());
  // JS_Call only borrows its arguments, so the references made by value_to_js are dropped here,
  // whether the call returned or threw.
  for (JSValue a : converted) JS_FreeValue(ctx, a);
  c.request_job_pump();
  bool threw = JS_IsException(result);
  // Without an out there is nowhere to put the error, so it is reported even under error_into_out.
  // The early return needs no JS_FreeValue, because the exception marker holds no reference.
  if (threw && (thrown == on_throw::report || !out)) {
    c.report_exception();
    return call_end::threw;
  }
  if (out) *out = result_value(ctx, result);
  JS_FreeValue(ctx, result);
  return threw ? call_end::threw : call_end::returned;
}

// A function value, or none (a failed lookup's error reported, so that nothing stays pending).
hvalue function_or_none(context& c, JSValue found) {
  hvalue held = hvalue::adopt(found);
  if (JS_IsException(found)) {
    c.report_exception();
    return hvalue();
  }
  // Anything else that was found, such as a number, is released with held and counts as none.
  return JS_IsFunction(c.engine_context(), found) ? held : hvalue();
}

}  // namespace

call_end call_global_named(context& c, const char* name, tool::slice<tool::value> args, tool::value* out,
                           on_throw thrown) {
  JSContext* ctx = c.engine_context();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue fn = function_or_none(c, resolve_dotted_name(ctx, global.get(), tool::chars(name)));
  if (fn.is_empty()) return call_end::no_function;
  // The global object is passed as this whatever the name: for "a.b.f" the function f does not get
  // a.b.
  return call_function(c, fn.get(), global.get(), args, out, thrown);
}

call_end call_element_method(context& c, html::element* e, const char* name, tool::slice<tool::value> args,
                             tool::value* out, on_throw thrown) {
  JSContext* ctx = c.engine_context();
  hvalue object = hvalue::adopt(element_to_js(ctx, e));
  if (!JS_IsObject(object.get())) return call_end::no_function;
  hvalue fn = function_or_none(c, JS_GetPropertyStr(ctx, object.get(), name));
  if (fn.is_empty()) return call_end::no_function;
  return call_function(c, fn.get(), object.get(), args, out, thrown);
}

bool eval_for_host(context& c, tool::chars text, html::element* self, tool::value* out) {
  JSContext* ctx = c.engine_context();
  JSValue result;
  if (self) {
    hvalue object = hvalue::adopt(element_to_js(ctx, self));
    // JS_EvalThis needs text that ends in a zero byte, which a slice does not promise, hence the
    // copy.
    tool::string source(text);
    result = JS_EvalThis(ctx, object.get(), source.c_str(), source.length(), "<eval>",
                         JS_EVAL_TYPE_GLOBAL | JS_EVAL_FLAG_BACKTRACE_BARRIER);
    c.request_job_pump();
  } else {
    result = c.eval_script(text, "<eval>");
  }
  // On failure out keeps whatever the caller had in it.
  if (JS_IsException(result)) {
    c.report_exception();
    return false;
  }
  if (out) *out = result_value(ctx, result);
  JS_FreeValue(ctx, result);
  return true;
}

bool context::call_named_function(const char* name, size_t argc, const tool::value* argv, tool::value* out) {
  return call_global_named(*this, name, tool::slice<tool::value>(argv, argc), out, on_throw::error_into_out) !=
         call_end::no_function;
}

}  // namespace qjs

namespace html {

bool view::call_named_function(const char* name, size_t argc, const tool::value* argv, tool::value* out) {
  qjs::context* c = qjs::context_of(get_document());
  return c && c->call_named_function(name, argc, argv, out);
}

bool element::call_script_method(const char* name, size_t argc, const tool::value* argv, tool::value* out) {
  qjs::context* c = qjs::context_of(get_owner_document());
  return c && qjs::call_element_method(*c, this, name, tool::slice<tool::value>(argv, argc), out,
                                       qjs::on_throw::error_into_out) != qjs::call_end::no_function;
}

}  // namespace html
