/*
 * Carries calls and evaluations from native code into script and brings their outcome back as
 * values. A function is found from the global object or on an element's script object, and both
 * ways meet in call_function, which converts the arguments, makes the call, asks for a job pump
 * and sorts the outcome. A lookup that throws is reported and then counts as no function. The view
 * and element members at the end therefore answer false only when nothing was called; a function
 * that threw still gives true.
 */
#include "xdomjs/runtime/named_calls.h"

#include "html/view/view.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {

namespace {

// The script value of the call's result; an error string when it cannot be read.
tool::value result_value(JSContext* ctx, JSValueConst result) {
  // A result the conversion refuses becomes an error value instead of a C++ exception in the host;
  // call_function still answers returned for it.
  try {
    return js_to_value(ctx, result);
  } catch (const om::error& e) {
    return tool::value::make_error(e.what());
  }
}

// The arguments as script values, in place for the few a call usually takes.
class script_args {
public:
  // Up to 8 arguments stay in in_place_; a ninth moves all of them to many_. Each converted value
  // is a reference owned here until the destructor frees it.
  script_args(JSContext* ctx, tool::slice<tool::value> args) : ctx_(ctx), count_(args.length) {
    if (count_ > few) {
      many_.resize(count_);
      values_ = many_.data();
    }
    for (size_t i = 0; i < count_; ++i) values_[i] = kept_value_to_js(ctx, args[i]);
  }
  ~script_args() {
    for (size_t i = 0; i < count_; ++i) JS_FreeValue(ctx_, values_[i]);
  }
  int count() const { return int(count_); }
  JSValue* values() { return values_; }

private:
  static constexpr size_t few = 8;
  JSContext* ctx_;
  size_t count_;
  JSValue in_place_[few];
  tool::array<JSValue> many_;
  // Points into the object itself, so an instance must not be copied: the copy would use the
  // source's storage and free the same references again.
  JSValue* values_ = in_place_;
};

// Whether a looked-up value is a function; a failed lookup's error is reported, so that nothing
// stays pending.
bool is_function_or_report(context& c, JSValueConst found) {
  if (JS_IsException(found)) {
    c.report_exception();
    return false;
  }
  return JS_IsFunction(c.engine_context(), found);
}

call_end call_function(context& c, JSValueConst fn, JSValueConst self, tool::slice<tool::value> args, tool::value* out,
                       on_throw thrown) {
  JSContext* ctx = c.engine_context();
  JSValue result;
  {
    // JS_Call only borrows the arguments, so the block releases them as soon as it returns.
    script_args converted(ctx, args);
    result = JS_Call(ctx, fn, self, converted.count(), converted.values());
  }
  // Asked for before the outcome is examined, since a function that threw may have queued promise
  // jobs too.
  c.request_job_pump();
  bool threw = JS_IsException(result);
  if (threw && (thrown == on_throw::report || !out)) {
    c.report_exception();
    return call_end::threw;
  }
  // With error_into_out the exception marker takes this path as well, and result_value turns it
  // into what out receives.
  if (out) *out = result_value(ctx, result);
  JS_FreeValue(ctx, result);
  return threw ? call_end::threw : call_end::returned;
}

// A function value, or none (a failed lookup's error reported, so that nothing stays pending).
hvalue function_or_none(context& c, JSValue found) {
  // The holder owns found from here on, so a value that is no function is released on return.
  hvalue held = hvalue::adopt(found);
  if (!is_function_or_report(c, found)) return hvalue();
  return held;
}

}  // namespace

call_end call_global_named(context& c, const char* name, tool::slice<tool::value> args, tool::value* out,
                           on_throw thrown) {
  // Plain engine values rather than holders: this is the path a host calls in a loop.
  JSContext* ctx = c.engine_context();
  JSValue global = JS_GetGlobalObject(ctx);
  JSValue fn = c.called_names.resolve(ctx, global, name);
  call_end end = is_function_or_report(c, fn) ? call_function(c, fn, global, args, out, thrown) : call_end::no_function;
  // The function may hold the last reference to its context.
  JSRuntime* rt = JS_GetRuntime(ctx);
  // Both go through the runtime, because freeing global may end ctx and the second release must
  // not need it.
  JS_FreeValueRT(rt, global);
  JS_FreeValueRT(rt, fn);
  return end;
}

call_end call_element_method(context& c, html::element* e, const char* name, tool::slice<tool::value> args,
                             tool::value* out, on_throw thrown) {
  JSContext* ctx = c.engine_context();
  // The holders keep the object and its method alive through the call, even if the script deletes
  // the property meanwhile.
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
    // The engine needs a zero after the source's last byte, which a slice does not promise, hence
    // the copy.
    tool::string source(text);
    result = JS_EvalThis(ctx, object.get(), source.c_str(), source.length(), "<eval>",
                         JS_EVAL_TYPE_GLOBAL | JS_EVAL_FLAG_BACKTRACE_BARRIER);
    c.request_job_pump();
  } else {
    result = c.eval_script(text, "<eval>");
  }
  if (JS_IsException(result)) {
    // The error is always reported here, and out keeps its old value.
    c.report_exception();
    return false;
  }
  if (out) *out = result_value(ctx, result);
  JS_FreeValue(ctx, result);
  return true;
}

// True means that a function was found, even if it threw: the error is then in out, or was
// reported when out is null.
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
