// Registration of a value class in one script context. The operator set is made from native
// code, so it exists before the engine's "Operators" global does.
#include "xdomjs/values/value_class_frame.h"

#include "xdomjs/runtime/hvalue.h"

namespace qjs {

void register_class_frame(JSContext* ctx, const class_frame& f, JSValueConst home, bool also_global) {
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, f.members.data(), int(f.members.size()));
  if (!f.operators.empty()) {
    hvalue ops = hvalue::adopt(JS_NewObject(ctx));
    JS_SetPropertyFunctionList(ctx, ops.get(), f.operators.data(), int(f.operators.size()));
    JS_SetOperatorSet(ctx, proto, ops.get());
  }
  JSValue ctor = JS_NewCFunction2(ctx, f.constructor, f.name, f.length,
                                  f.needs_new ? JS_CFUNC_constructor : JS_CFUNC_constructor_or_func, 0);
  JS_SetPropertyFunctionList(ctx, ctor, f.statics.data(), int(f.statics.size()));
  JS_SetConstructor(ctx, ctor, proto);
  JS_DefinePropertyValueStr(ctx, home, f.name, JS_DupValue(ctx, ctor), JS_PROP_CONFIGURABLE);
  if (also_global) {
    hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
    JS_DefinePropertyValueStr(ctx, global.get(), f.name, JS_DupValue(ctx, ctor), JS_PROP_CONFIGURABLE);
  }
  JS_FreeValue(ctx, ctor);
  JS_SetClassProto(ctx, class_id_of(f.id), proto);
}

void register_global_class_frame(JSContext* ctx, const class_frame& f) {
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  register_class_frame(ctx, f, global.get(), false);
}

}  // namespace qjs
