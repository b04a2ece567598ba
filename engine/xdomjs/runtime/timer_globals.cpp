// The global timer and frame functions: argument conversion around the context's operations.
// Ids reach scripts as BigInt values and come back as any integer, number or BigInt.
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/global_functions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::global_function {
namespace {

// The delay argument as the engine's 32-bit conversion gives it; missing is 0.
int32_t timer_delay_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  int32_t delay = 0;
  if (argc > 1 && JS_ToInt32(ctx, &delay, argv[1]) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  return delay;
}

hvalue timer_function_arg(int argc, JSValueConst* argv) { return argc > 0 ? hvalue(argv[0]) : hvalue(); }

JSValue timer_id_to_js(JSContext* ctx, uint64_t id) { return JS_NewBigInt64(ctx, int64_t(id)); }

// Calls clear with the id argument; false for a value that is no integer, number or BigInt.
JSValue clear_by_id(JSContext* ctx, int argc, JSValueConst* argv, bool (xcontext::*clear)(uint64_t)) {
  JSValueConst v = arg_at(argc, argv, 0);
  int tag = JS_VALUE_GET_TAG(v);
  int64_t id = 0;
  bool converted = tag == JS_TAG_BIG_INT ? JS_ToBigInt64(ctx, &id, v) == 0
                   : tag == JS_TAG_INT || JS_TAG_IS_FLOAT64(tag) ? JS_ToInt64(ctx, &id, v) == 0
                                                                   : false;
  if (!converted) return JS_FALSE;
  xcontext xc(ctx);
  return JS_NewBool(ctx, (xc.*clear)(uint64_t(id)));
}

}  // namespace

JSValue set_timeout(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t delay = timer_delay_arg(ctx, argc, argv);
  return timer_id_to_js(ctx, xcontext(ctx).set_timeout(timer_function_arg(argc, argv), delay));
}

JSValue set_interval(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t delay = timer_delay_arg(ctx, argc, argv);
  return timer_id_to_js(ctx, xcontext(ctx).set_interval(timer_function_arg(argc, argv), delay));
}

JSValue post(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return timer_id_to_js(ctx, xcontext(ctx).post(timer_function_arg(argc, argv)));
}

JSValue clear_timeout(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return clear_by_id(ctx, argc, argv, &xcontext::clear_timeout);
}

JSValue clear_interval(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return clear_by_id(ctx, argc, argv, &xcontext::clear_interval);
}

JSValue request_animation_frame(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  hvalue fn = timer_function_arg(argc, argv);
  if (!fn.is_function(ctx)) throw om::type_error("requestAnimationFrame: not a function");
  return timer_id_to_js(ctx, xcontext(ctx).request_animation_frame(fn));
}

JSValue cancel_animation_frame(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return clear_by_id(ctx, argc, argv, &xcontext::cancel_animation_frame);
}

}  // namespace qjs::global_function
