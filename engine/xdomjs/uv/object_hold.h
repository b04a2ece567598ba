// A script object kept alive by its own pending operation: a stream with a read or an accept
// pending, a Process with a wait pending. A script often holds nothing but the promise
// (`await sys.spawn(args).wait()`), and an object collected then would drop the operation with
// its promise unsettled for ever; held, it lives until the operation settles, or until its
// script context ends its script life.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

class object_hold {
public:
  void take(JSContext* ctx, JSValueConst object) {
    if (JS_IsUndefined(held_)) held_ = JS_DupValue(ctx, object);
  }
  // The object's finalizer may run here: the caller touches nothing of the object's after it.
  void release(JSRuntime* rt) {
    JSValue held = held_;
    held_ = JS_UNDEFINED;
    JS_FreeValueRT(rt, held);
  }

private:
  JSValue held_ = JS_UNDEFINED;
};

}  // namespace qjs::uv
