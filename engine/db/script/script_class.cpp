/*
 * Defines the class only when the runtime lacks its id but builds a new prototype per call, so
 * contexts sharing a runtime get their own.
 */
#include "db/script/script_class.h"

namespace db::script {

void register_script_class(JSContext* ctx, JSClassID id, const char* name, JSClassFinalizer* finalizer,
                           JSClassGCMark* mark, const JSCFunctionListEntry* members, int count) {
  JSRuntime* rt = JS_GetRuntime(ctx);
  if (!JS_IsRegisteredClass(rt, id)) {
    JSClassDef def{};
    def.class_name = name;
    def.finalizer = finalizer;
    def.gc_mark = mark;
    JS_NewClass(rt, id, &def);
  }
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members, count);
  // The context takes over proto, hence no free here.
  JS_SetClassProto(ctx, id, proto);
}

}  // namespace db::script
