// The WatchFS object holds its record and marks the record's callback, so that a callback that
// refers to its own watch does not keep it alive: a dropped watch is collected and ends.
#include "xdomjs/uv/xuv-fs/watch_class.h"

#include <iterator>

#include "db/script/script_class.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-fs/fs_watch.h"
#include "xdomjs/uv/xuv-fs/path_argument.h"

namespace qjs::uv {
namespace {

// What "path" answers is at most this long.
constexpr size_t watch_path_capacity = 1024;

// The id is allocated on the first call and kept in a static, which C++ initialises once even when
// several threads arrive together, so all later calls use the same number.
JSClassID watch_class_id() {
  static const JSClassID id = [] {
    JSClassID made = 0;
    return JS_NewClassID(&made);
  }();
  return id;
}

fs_watch* watch_record(JSValueConst object) { return static_cast<fs_watch*>(JS_GetOpaque(object, watch_class_id())); }

JSValue watch_close(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // JS_GetOpaque2 raises a TypeError both for an object of another class and for a watch whose
  // record is already detached, so a second "close" throws.
  if (!JS_GetOpaque2(ctx, self, watch_class_id())) return JS_EXCEPTION;
  close_watch(JS_GetRuntime(ctx), self);
  return JS_UNDEFINED;
}

JSValue watch_path(JSContext* ctx, JSValueConst self) {
  // Unlike "close", the getter raises nothing for a closed watch: it answers undefined.
  fs_watch* record = watch_record(self);
  if (!record) return JS_UNDEFINED;
  char buffer[watch_path_capacity];
  size_t size = sizeof buffer;
  if (int rc = record->path(buffer, size); rc < 0) return throw_errno(ctx, rc);
  return JS_NewStringLen(ctx, buffer, size);
}

void finalize_watch(JSRuntime* rt, JSValue object) { close_watch(rt, object); }

// Shows the collector the edge from the object to the record's callback, without which a cycle
// through the callback could not be found. A closed watch has no record and nothing to mark.
void mark_watch(JSRuntime* rt, JSValueConst object, JS_MarkFunc* mark_func) {
  if (fs_watch* record = watch_record(object)) record->mark(rt, mark_func);
}

const JSCFunctionListEntry watch_members[] = {
    entry::method("close", 0, watch_close),
    entry::getter("path", watch_path, JS_PROP_CONFIGURABLE),
    entry::string_property("[Symbol.toStringTag]", "WatchFS", JS_PROP_CONFIGURABLE),
};

}  // namespace

JSValue start_watch(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int) {
  if (argc < 2 || !JS_IsFunction(ctx, argv[1])) return JS_ThrowTypeError(ctx, "no callback function provided");
  path_buffer path;
  if (path_arg_to_utf8(ctx, argv[0], path) < 0) return JS_EXCEPTION;
  JSValue object = JS_NewObjectClass(ctx, int(watch_class_id()));
  if (JS_IsException(object)) return object;
  tool::handle<fs_watch> record(new fs_watch(ctx, object, argv[1]));
  // The object has no record set yet, so its finalizer would find nothing to end: the record is
  // closed here, and the handle gives up its reference on return.
  if (int rc = record->start(path.text); rc < 0) {
    record->close(JS_GetRuntime(ctx));
    JS_FreeValue(ctx, object);
    return throw_errno(ctx, rc);
  }
  // The handle's reference passes to the object; close_watch is what releases it.
  JS_SetOpaque(object, record.detach());
  return object;
}

void close_watch(JSRuntime* rt, JSValueConst object) {
  fs_watch* record = watch_record(object);
  if (!record) return;
  // Detached before the record closes, so that a later "close" or the finalizer finds no record
  // and the reference is released once.
  JS_SetOpaque(object, nullptr);
  record->close(rt);
  record->release();
}

void init_watch_class(JSContext* ctx) {
  db::script::register_script_class(ctx, watch_class_id(), "WatchFS", finalize_watch, mark_watch, watch_members,
                                    int(std::size(watch_members)));
}

}  // namespace qjs::uv
