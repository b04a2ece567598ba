// Registration of a resource-holding class in one script context.
#include "xdomjs/values/resource_class_frame.h"

#include "xdomjs/runtime/hvalue.h"

namespace qjs {
namespace {

// One finalizer serves every such class: the opaque word is always a tool::resource.
void finalize_resource(JSRuntime*, JSValue v) {
  JSClassID id;
  // This release balances the add_ref in new_resource_object. An object made without a resource
  // has a null word and needs nothing.
  if (auto* r = static_cast<tool::resource*>(JS_GetAnyOpaque(v, &id))) r->release();
}

}  // namespace

void register_resource_class(JSContext* ctx, JSValueConst home, resource_class& c,
                             std::span<const JSCFunctionListEntry> members, JSCFunction* constructor,
                             JSCFunctionEnum kind) {
  // The class id is shared by the whole process but the class definition belongs to one runtime,
  // hence two separate guards. A second context in the same runtime skips the definition and still
  // gets its own prototype and constructor.
  std::call_once(c.allocated, [&c] { JS_NewClassID(&c.id); });
  JSRuntime* rt = JS_GetRuntime(ctx);
  if (!JS_IsRegisteredClass(rt, c.id)) {
    JSClassDef def{};
    def.class_name = c.class_name;
    def.finalizer = finalize_resource;
    JS_NewClass(rt, c.id, &def);
  }
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members.data(), int(members.size()));
  hvalue ctor = hvalue::adopt(JS_NewCFunction2(ctx, constructor, c.constructor_name, 2, kind, 0));
  JS_SetConstructor(ctx, ctor.get(), proto);
  // Defining the property consumes a reference, so it gets a duplicate while ctor releases its
  // own.
  JS_DefinePropertyValueStr(ctx, home, c.property, ctor.dup(ctx), JS_PROP_CONFIGURABLE);
  // This hands proto over to the context, so it is not freed here.
  JS_SetClassProto(ctx, c.id, proto);
}

JSValue new_resource_object(JSContext* ctx, resource_class& c, tool::resource* r, JSValueConst new_target) {
  JSValue obj;
  if (JS_IsUndefined(new_target)) {
    obj = JS_NewObjectClass(ctx, int(c.id));
  } else {
    hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
    if (JS_IsException(proto.get())) return JS_EXCEPTION;
    obj = JS_NewObjectProtoClass(ctx, proto.get(), c.id);
  }
  // The reference is taken only once the object exists, so a failed creation leaves the count
  // unchanged.
  if (JS_IsException(obj) || !r) return obj;
  r->add_ref();
  JS_SetOpaque(obj, r);
  return obj;
}

}  // namespace qjs
