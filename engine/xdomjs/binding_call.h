// The entry of every native binding callback: native errors become script errors of the
// calling context, and a failed script call inside leaves its error pending.
#pragma once

#include "quickjs.h"
#include "xdomjs/om_error.h"

namespace qjs {

// The argument at i, undefined when the call has fewer.
inline JSValueConst arg_at(int argc, JSValueConst* argv, int i) { return i < argc ? argv[i] : JS_UNDEFINED; }

template <JSValue (*F)(JSContext*, JSValueConst, int, JSValueConst*)>
JSValue guarded(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  try {
    return F(ctx, this_val, argc, argv);
  } catch (const om::error& e) {
    return e.raise(ctx);
  } catch (const exec_exception&) {
    return JS_EXCEPTION;
  }
}

template <JSValue (*F)(JSContext*, JSValueConst)>
JSValue guarded_getter(JSContext* ctx, JSValueConst this_val) {
  try {
    return F(ctx, this_val);
  } catch (const om::error& e) {
    return e.raise(ctx);
  }
}

}  // namespace qjs
