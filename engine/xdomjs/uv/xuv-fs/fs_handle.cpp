/*
 * Settles when the native handle behind a script object dies: the finalizer and the request count
 * share in_flight and orphaned, and whichever comes last deletes it, so each request_began needs
 * one request_ended.
 */
#include "xdomjs/uv/xuv-fs/fs_handle.h"

#include "db/script/script_class.h"

namespace qjs::uv {

void finalize_handle(JSRuntime* rt, fs_handle* h) {
  if (!h) return;
  JS_FreeValueRT(rt, h->path);
  h->path = JS_UNDEFINED;
  if (h->in_flight > 0) {
    h->orphaned = true;
    return;
  }
  delete h;
}

void request_began(fs_handle* h) {
  if (h) ++h->in_flight;
}

void request_ended(fs_handle* h) {
  // The count drops before orphaned is looked at: 2 becomes 1 and the handle stays.
  if (!h || --h->in_flight > 0 || !h->orphaned) return;
  delete h;
}

JSValue new_handle_object(JSContext* ctx, JSClassID id, std::unique_ptr<fs_handle> h, const char* path) {
  JSValue obj = JS_NewObjectClass(ctx, int(id));
  if (JS_IsException(obj)) return obj;
  h->path = JS_NewString(ctx, path);
  if (JS_IsException(h->path)) {
    JS_FreeValue(ctx, obj);
    return JS_EXCEPTION;
  }
  // Set last, so until here an early return frees the handle through h.
  JS_SetOpaque(obj, h.release());
  return obj;
}

void init_handle_class(JSContext* ctx, JSClassID id, const char* name, JSClassFinalizer* finalizer,
                       const JSCFunctionListEntry* members, int count) {
  db::script::register_script_class(ctx, id, name, finalizer, nullptr, members, count);
}

}  // namespace qjs::uv
