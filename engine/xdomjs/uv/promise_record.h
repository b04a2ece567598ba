// The promise of one pending operation of the "@sys" module, held with its resolving functions
// until the operation settles it or the native object that owns it dies. The record is never
// marked for the collector: what it holds is a root while it is pending.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

struct promise_record {
  JSValue promise = JS_UNDEFINED;
  JSValue resolve = JS_UNDEFINED;
  JSValue reject = JS_UNDEFINED;
};

// Makes the promise and its resolving functions into the record; answers the promise with a
// reference for the caller, or the exception marker.
JSValue init_promise(JSContext* ctx, promise_record& record);
// Calls resolve (or reject) with the value, which it takes over, ignoring a failure of the call;
// then lets go of everything the record holds.
void settle_promise(JSContext* ctx, promise_record& record, bool reject, JSValue value);
// A promise resolved already with the first of the values (undefined for none); the values are
// taken over.
JSValue new_resolved_promise(JSContext* ctx, int count, JSValue* values);
// Lets go of the record's values without a context (finalizers).
void free_promise_rt(JSRuntime* rt, promise_record& record);

}  // namespace qjs::uv
