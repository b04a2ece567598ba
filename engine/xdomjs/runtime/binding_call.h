// The entry of every native binding callback: native errors become script errors of the
// calling context, and a failed script call inside leaves its error pending.
#pragma once

#include <new>

#include "quickjs.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

// The argument at i, undefined when the call has fewer.
inline JSValueConst arg_at(int argc, JSValueConst* argv, int i) { return i < argc ? argv[i] : JS_UNDEFINED; }

// The constructor of a class that scripts cannot construct: it fails without an error object.
inline JSValue not_constructible(JSContext*, JSValueConst, int, JSValueConst*) { return JS_EXCEPTION; }

// Runs a callback's body: native errors become script errors, a failed script call keeps its
// error pending, and running out of memory is the engine's out-of-memory error.
template <class F>
JSValue binding_call(JSContext* ctx, F&& body) {
  try {
    return body();
  } catch (const om::error& e) {
    return e.raise(ctx);
  } catch (const exec_exception&) {
    return JS_EXCEPTION;
  } catch (const std::bad_alloc&) {
    return JS_ThrowOutOfMemory(ctx);
  }
}

template <JSValue (*F)(JSContext*, JSValueConst, int, JSValueConst*)>
JSValue guarded(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] { return F(ctx, this_val, argc, argv); });
}

template <JSValue (*F)(JSContext*, JSValueConst, int, JSValueConst*, int)>
JSValue guarded_magic(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv, int magic) {
  return binding_call(ctx, [&] { return F(ctx, this_val, argc, argv, magic); });
}

template <JSValue (*F)(JSContext*, JSValueConst)>
JSValue guarded_getter(JSContext* ctx, JSValueConst this_val) {
  return binding_call(ctx, [&] { return F(ctx, this_val); });
}

template <JSValue (*F)(JSContext*, JSValueConst, JSValueConst)>
JSValue guarded_setter(JSContext* ctx, JSValueConst this_val, JSValueConst value) {
  return binding_call(ctx, [&] { return F(ctx, this_val, value); });
}

template <JSValue (*F)(JSContext*, JSValueConst, int)>
JSValue guarded_getter_magic(JSContext* ctx, JSValueConst this_val, int magic) {
  return binding_call(ctx, [&] { return F(ctx, this_val, magic); });
}

template <JSValue (*F)(JSContext*, JSValueConst, JSValueConst, int)>
JSValue guarded_setter_magic(JSContext* ctx, JSValueConst this_val, JSValueConst value, int magic) {
  return binding_call(ctx, [&] { return F(ctx, this_val, value, magic); });
}

}  // namespace qjs
