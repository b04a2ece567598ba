#include "xdomjs/runtime/global_class.h"

#include "xdomjs/runtime/hvalue.h"

namespace qjs {

void define_global_class(JSContext* ctx, JSClassID id, const char* name, JSCFunction* constructor,
                         std::span<const JSCFunctionListEntry> members, JSValueConst parent, int flags) {
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members.data(), int(members.size()));
  if (JS_IsObject(parent)) JS_SetPrototype(ctx, proto, parent);
  JSValue ctor = JS_NewCFunction2(ctx, constructor, name, 2, JS_CFUNC_constructor, 0);
  JS_SetConstructor(ctx, ctor, proto);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_DefinePropertyValueStr(ctx, global.get(), name, ctor, flags);
  JS_SetClassProto(ctx, id, proto);
}

}  // namespace qjs
