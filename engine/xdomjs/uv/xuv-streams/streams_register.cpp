/*
 * Builds the constructors of the three stream classes and exports each under its class name, which
 * is also the constructor's name.
 */
#include "db/script/script_class.h"
#include "xdomjs/uv/xuv-streams/stream_classes.h"

namespace qjs {

namespace uv {

JSValue make_stream_class(JSContext* ctx, stream_kind kind, JSCFunction* construct, const JSCFunctionListEntry* members,
                          int member_count, const JSCFunctionListEntry* statics, int static_count) {
  JSClassID id = stream_class_id(kind);
  // Comes first, because JS_GetClassProto below reads the prototype that it sets up in this
  // context.
  db::script::register_script_class(ctx, id, stream_class_name(kind), finalize_stream, nullptr, members,
                                    member_count);
  JSValue ctor = JS_NewCFunction2(ctx, construct, stream_class_name(kind), 1, JS_CFUNC_constructor, 0);
  if (JS_IsException(ctor)) return ctor;
  if (statics) JS_SetPropertyFunctionList(ctx, ctor, statics, static_count);
  JSValue proto = JS_GetClassProto(ctx, id);
  JS_SetConstructor(ctx, ctor, proto);
  // JS_SetConstructor keeps its own references, so the one from JS_GetClassProto is given back.
  JS_FreeValue(ctx, proto);
  return ctor;
}

}  // namespace uv

int uv_streams_register(JSContext* ctx, JSModuleDef* m) {
  struct {
    stream_kind kind;
    JSValue (*make)(JSContext*);
  } classes[] = {{stream_kind::tcp, uv::make_tcp_class}, {stream_kind::tty, uv::make_tty_class},
                 {stream_kind::pipe, uv::make_pipe_class}};
  for (const auto& c : classes) {
    JSValue ctor = c.make(ctx);
    // JS_SetModuleExport takes over ctor even when it fails, so nothing is freed here.
    if (JS_IsException(ctor) || JS_SetModuleExport(ctx, m, uv::stream_class_name(c.kind), ctor) < 0) return -1;
  }
  return 0;
}

}  // namespace qjs
