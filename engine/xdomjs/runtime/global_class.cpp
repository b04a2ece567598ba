/*
 * Sets up native classes in two stages: an id and class record per runtime, then a prototype and
 * constructor per context. Objects made later take their prototype from new.target or from the
 * context's entry for the id, so registration has to come first.
 */
#include "xdomjs/runtime/global_class.h"

#include <mutex>

#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/runtime.h"

namespace qjs {

void register_native_class(JSRuntime* rt, JSClassID& id, const char* name, JSClassFinalizer* finalizer) {
  // The engine's id counter is not safe across threads.
  static std::mutex allocation;
  {
    std::lock_guard<std::mutex> hold(allocation);
    if (!id) JS_NewClassID(&id);
  }
  // The id outlives a runtime, so a second runtime finds it nonzero yet still needs its own
  // record.
  if (JS_IsRegisteredClass(rt, id)) return;
  JSClassDef def{};
  def.class_name = name;
  def.finalizer = finalizer;
  JS_NewClass(rt, id, &def);
}

JSValue new_object_for_target(JSContext* ctx, JSClassID id, JSValueConst new_target) {
  // For a script subclass new_target is the subclass, so instances inherit its methods; this read
  // can run a getter and throw.
  hvalue proto = JS_IsUndefined(new_target)
                     ? hvalue::adopt(JS_GetClassProto(ctx, id))
                     : hvalue::adopt(JS_GetProperty(ctx, new_target, runtime::current().atoms[atom_prototype]));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  return JS_NewObjectProtoClass(ctx, proto.get(), id);
}

void define_global_class(JSContext* ctx, JSClassID id, const char* name, JSCFunction* constructor,
                         std::span<const JSCFunctionListEntry> members, JSValueConst parent, int flags) {
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members.data(), int(members.size()));
  if (JS_IsObject(parent)) JS_SetPrototype(ctx, proto, parent);
  JSValue ctor = JS_NewCFunction2(ctx, constructor, name, 2, JS_CFUNC_constructor, 0);
  JS_SetConstructor(ctx, ctor, proto);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_DefinePropertyValueStr(ctx, global.get(), name, ctor, flags);
  // Comes last because it takes over the reference to proto, as the definition above did with
  // ctor.
  JS_SetClassProto(ctx, id, proto);
}

}  // namespace qjs
