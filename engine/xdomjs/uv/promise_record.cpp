/*
 * Lets native code make a promise now and settle it later: init_promise fills the record,
 * settle_promise calls one of its functions and empties it. new_resolved_promise does both at
 * once.
 */
#include "xdomjs/uv/promise_record.h"

namespace qjs::uv {

JSValue init_promise(JSContext* ctx, promise_record& record) {
  JSValue functions[2];
  JSValue promise = JS_NewPromiseCapability(ctx, functions);
  if (JS_IsException(promise)) return promise;
  record.promise = promise;
  record.resolve = functions[0];
  record.reject = functions[1];
  // The caller gets its own reference; the record keeps the other until it is freed.
  return JS_DupValue(ctx, promise);
}

// Takes over the value and drops any exception from the call.
void settle_promise(JSContext* ctx, promise_record& record, bool reject, JSValue value) {
  JSValue result = JS_Call(ctx, reject ? record.reject : record.resolve, JS_UNDEFINED, 1, &value);
  if (JS_IsException(result)) JS_FreeValue(ctx, JS_GetException(ctx));
  JS_FreeValue(ctx, result);
  JS_FreeValue(ctx, value);
  free_promise_rt(JS_GetRuntime(ctx), record);
}

// Takes over all the values, even on failure, when the exception stays pending for the caller.
JSValue new_resolved_promise(JSContext* ctx, int count, JSValue* values) {
  promise_record record;
  JSValue promise = init_promise(ctx, record);
  if (!JS_IsException(promise)) {
    JSValue result = JS_Call(ctx, record.resolve, JS_UNDEFINED, count, values);
    if (JS_IsException(result)) {
      JS_FreeValue(ctx, promise);
      promise = JS_EXCEPTION;
    }
    JS_FreeValue(ctx, result);
    free_promise_rt(JS_GetRuntime(ctx), record);
  }
  for (int i = 0; i < count; ++i) JS_FreeValue(ctx, values[i]);
  return promise;
}

// Resetting each field to undefined makes a second call on the same record harmless.
void free_promise_rt(JSRuntime* rt, promise_record& record) {
  for (JSValue* v : {&record.promise, &record.resolve, &record.reject}) {
    JS_FreeValueRT(rt, *v);
    *v = JS_UNDEFINED;
  }
}

}  // namespace qjs::uv
