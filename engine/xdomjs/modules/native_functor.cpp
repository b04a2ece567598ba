// NativeFunctor objects hold one reference to their native holder. A call converts the
// arguments to engine values (the first eight without touching the heap), runs the holder on
// the calling thread and converts its result back.
#include "xdomjs/modules/native_functor.h"

#include <array>
#include <mutex>
#include <vector>

#include "tool/value/native_functor_holder.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// Turns native function holders into callable script objects. register_native_functor hands
// make_functor_object to the holder class as its hook; each object made through it keeps its
// holder as the opaque pointer, call_functor reads it back from the called object, and
// finalize_functor gives the reference up. The class id below is shared by the whole process and
// stays 0 until register_class has run, so that has to come before an object is made.
JSClassID functor_class_id = 0;
constexpr size_t inline_arguments = 8;

tool::native_functor_holder* holder_of(JSValueConst v) {
  return static_cast<tool::native_functor_holder*>(JS_GetOpaque(v, functor_class_id));
}

void finalize_functor(JSRuntime*, JSValue v) {
  if (tool::native_functor_holder* holder = holder_of(v)) holder->release();
}

tool::value call_holder(JSContext* ctx, tool::native_functor_holder& holder, int argc, JSValueConst* argv) {
  size_t n = size_t(argc);
  // Eight arguments still fit the array, nine go to the vector. The count travels with the pointer
  // because unused array slots hold default values that are not arguments.
  if (n <= inline_arguments) {
    std::array<tool::value, inline_arguments> args;
    for (size_t i = 0; i < n; ++i) args[i] = js_to_value(ctx, argv[i]);
    return holder.call(n, args.data());
  }
  std::vector<tool::value> args;
  args.reserve(n);
  for (size_t i = 0; i < n; ++i) args.push_back(js_to_value(ctx, argv[i]));
  return holder.call(n, args.data());
}

JSValue call_functor(JSContext* ctx, JSValueConst func, JSValueConst, int argc, JSValueConst* argv, int) {
  return binding_call(ctx, [&] {
    // The holder comes from the function object, not from the receiver, so a functor works the
    // same when it is detached or called on another object.
    tool::handle<tool::native_functor_holder> holder(holder_of(func));
    if (!holder) return JS_UNDEFINED;
    return value_to_js(ctx, call_holder(ctx, *holder, argc, argv));
  });
}

// Scripts never make one: the constructor only fails, with no message of its own.
JSValue refuse_construction(JSContext* ctx, JSValueConst, int, JSValueConst*) { return JS_ThrowTypeError(ctx, "%s", ""); }

void register_class(JSRuntime* rt) {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&functor_class_id); });
  // The id is per process but the class is per runtime: a second context of one runtime stops
  // here, while a new runtime still adds the class under the same id.
  if (JS_IsRegisteredClass(rt, functor_class_id)) return;
  JSClassDef def{};
  def.class_name = "NativeFunctor";
  def.finalizer = finalize_functor;
  def.call = call_functor;
  JS_NewClass(rt, functor_class_id, &def);
}

bool make_functor_object(JSContext* ctx, tool::native_functor_holder* holder, JSValue* out) {
  register_class(JS_GetRuntime(ctx));
  JSValue obj = JS_NewObjectClass(ctx, int(functor_class_id));
  if (JS_IsException(obj)) return false;
  // Taken only once the object exists, so the failure return above leaves the count untouched.
  holder->add_ref();
  JS_SetOpaque(obj, holder);
  // "new" calls it as a plain call does.
  JS_SetConstructorBit(ctx, obj, true);
  *out = obj;
  return true;
}

const JSCFunctionListEntry functor_proto_entries[] = {
    entry::string_property("[Symbol.toStringTag]", "NativeFunctor", JS_PROP_CONFIGURABLE),
};

}  // namespace

void register_native_functor(JSContext* ctx) {
  register_class(JS_GetRuntime(ctx));
  tool::native_functor_holder::make_script_function = &make_functor_object;
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, functor_proto_entries, int(std::size(functor_proto_entries)));
  JSValue ctor = JS_NewCFunction2(ctx, refuse_construction, "NativeFunctor", 2, JS_CFUNC_constructor, 0);
  JS_SetConstructor(ctx, ctor, proto);
  JSValue global = JS_GetGlobalObject(ctx);
  // Takes over ctor, as JS_SetClassProto below takes over proto, so only the global object is
  // freed here.
  JS_DefinePropertyValueStr(ctx, global, "NativeFunctor", ctor, JS_PROP_CONFIGURABLE);
  JS_FreeValue(ctx, global);
  JS_SetClassProto(ctx, functor_class_id, proto);
}

}  // namespace qjs
