// Each BJSON object owns the stream that buffers what unpack was given. Packing is the same for
// every object. Unpacking refuses object references: a frame cannot make the reader share or
// loop objects, so a value that holds one object twice packs but does not unpack.
#include "xdomjs/modules/bjson_class.h"

#include "xdomjs/modules/bjson_stream.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_class.h"

namespace qjs {
namespace {

JSClassID bjson_class_id = 0;

bjson_stream* stream_of(JSValueConst v) { return static_cast<bjson_stream*>(JS_GetOpaque(v, bjson_class_id)); }

void finalize_bjson(JSRuntime*, JSValue v) { delete stream_of(v); }

JSValue construct_bjson(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  JSValue obj = new_object_for_target(ctx, bjson_class_id, new_target);
  if (JS_IsException(obj)) return obj;
  JS_SetOpaque(obj, new bjson_stream(bjson_stream::references::refused));
  return obj;
}

JSValue bjson_pack(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return bjson_stream::pack(ctx, arg_at(argc, argv, 0));
}

JSValue bjson_unpack(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bjson_stream* stream = stream_of(self);
  if (!stream) throw om::type_error("BJSON expected");
  size_t size = 0;
  // Typed arrays and views are refused, not read through.
  uint8_t* bytes = JS_GetArrayBuffer(ctx, &size, arg_at(argc, argv, 0));
  if (!bytes) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("ArrayBuffer is expected");
  }
  return JS_NewBool(ctx, stream->feed(ctx, tool::bytes(bytes, size), arg_at(argc, argv, 1)));
}

const JSCFunctionListEntry bjson_members[] = {
    entry::string_property("[Symbol.toStringTag]", "BJSON", JS_PROP_CONFIGURABLE),
    entry::method("pack", 1, guarded<bjson_pack>),
    entry::method("unpack", 2, guarded<bjson_unpack>),
};

}  // namespace

void register_bjson(JSContext* ctx) {
  register_native_class(JS_GetRuntime(ctx), bjson_class_id, "BJSON", finalize_bjson);
  define_global_class(ctx, bjson_class_id, "BJSON", guarded<construct_bjson>, bjson_members, JS_UNDEFINED,
                      JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
