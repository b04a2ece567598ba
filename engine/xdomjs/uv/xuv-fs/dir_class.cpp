// Dir methods. A folder is read by one request at a time into the Dir's one entry slot, so a
// "next" or "close" while one is running is refused with UV_EBUSY: two reads would share the
// slot, and a close would free what a read uses.
#include "xdomjs/uv/xuv-fs/dir_class.h"

#include <iterator>
#include <memory>

#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/xuv-fs/fs_request.h"

namespace qjs::uv {
namespace {

// The Dir, or null with an exception pending, when no request of it is running.
dir* idle_dir_of(JSContext* ctx, JSValueConst v) {
  // A null from handle_of is passed on as it is; only a Dir that was found can be busy.
  dir* d = handle_of<dir>(ctx, v);
  if (d && d->in_flight > 0) {
    throw_errno(ctx, UV_EBUSY);
    return nullptr;
  }
  return d;
}

// The end is checked before the busy state, so a Dir that has run out answers a plain undefined,
// not a promise, even while its close is running. A Dir that was closed before its end has a null
// handle and raises UV_EINVAL.
JSValue dir_next(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  dir* d = handle_of<dir>(ctx, self);
  if (!d) return JS_EXCEPTION;
  if (d->done) return JS_UNDEFINED;
  if (!idle_dir_of(ctx, self)) return JS_EXCEPTION;
  if (!d->handle) return throw_errno(ctx, UV_EINVAL);
  // libuv writes into the Dir's own slot, so the Dir must stay alive until the request ends. With
  // room for one entry, a read yields either one or none.
  d->handle->dirents = &d->entry;
  d->handle->nentries = 1;
  return run_fs_call(ctx, promise_form, self, d,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_readdir(loop, req, d->handle, done); });
}

// The handle stays set while the close runs; dir_closed clears it.
JSValue dir_close(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  dir* d = idle_dir_of(ctx, self);
  if (!d) return JS_EXCEPTION;
  return run_fs_call(ctx, promise_form, self, d,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_closedir(loop, req, d->handle, done); });
}

// Once dir_closed has run, the path is undefined.
JSValue dir_path(JSContext* ctx, JSValueConst self) {
  dir* d = handle_of<dir>(ctx, self);
  return d ? JS_DupValue(ctx, d->path) : JS_EXCEPTION;
}

// The Dir is its own iterator, so two loops over it share one position.
JSValue dir_async_iterator(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return handle_of<dir>(ctx, self) ? JS_DupValue(ctx, self) : JS_EXCEPTION;
}

const JSCFunctionListEntry dir_members[] = {
    entry::method("close", 0, dir_close),
    entry::getter("path", dir_path, JS_PROP_CONFIGURABLE),
    entry::method("next", 0, dir_next),
    entry::string_property("[Symbol.toStringTag]", "Dir", JS_PROP_CONFIGURABLE),
    entry::method("[Symbol.asyncIterator]", 0, dir_async_iterator),
};

}  // namespace

dir::~dir() { close_now(); }

// With no callback libuv closes the folder before returning and needs no loop, which suits the
// destructor. A null handle makes it do nothing, so repeated calls do no harm.
void dir::close_now() {
  if (!handle) return;
  uv_fs_t req{};
  uv_fs_closedir(nullptr, &req, handle, nullptr);
  uv_fs_req_cleanup(&req);
  handle = nullptr;
}

JSValue new_dir(JSContext* ctx, uv_dir_t* handle, const char* path) {
  return new_handle_object(ctx, &dir::handle, handle, path);
}

// The name is copied into a script string, so the slot can be reused by the next read.
JSValue new_dir_entry(JSContext* ctx, const uv_dirent_t& entry) {
  JSValue obj = JS_NewObject(ctx);
  if (JS_IsException(obj)) return obj;
  if (define_property(ctx, obj, "name", JS_NewString(ctx, entry.name)) &&
      define_property(ctx, obj, "type", JS_NewInt32(ctx, int32_t(entry.type))))
    return obj;
  JS_FreeValue(ctx, obj);
  return JS_EXCEPTION;
}

// Gives {done: false, value: {name, type}} for an entry and {done: true} with no value at the end.
JSValue next_entry_result(JSContext* ctx, dir& d, bool read_one) {
  // Recorded before anything is allocated, so the end is remembered even if the result object
  // cannot be made.
  d.done = !read_one;
  JSValue result = JS_NewObject(ctx);
  if (JS_IsException(result)) return result;
  bool made = define_property(ctx, result, "done", JS_NewBool(ctx, !read_one));
  if (made && read_one) made = define_property(ctx, result, "value", new_dir_entry(ctx, d.entry));
  if (made) return result;
  JS_FreeValue(ctx, result);
  return JS_EXCEPTION;
}

// For a handle that a finished close has already released: it is only forgotten here, as otherwise
// close_now would close it a second time from the destructor.
void dir_closed(JSContext* ctx, dir& d) {
  d.handle = nullptr;
  JS_FreeValue(ctx, d.path);
  d.path = JS_UNDEFINED;
}

void init_dir_class(JSContext* ctx) {
  init_handle_class(ctx, handle_class_id<dir>(), "Directory", finalize_handle_object<dir>, dir_members, int(std::size(dir_members)));
}

}  // namespace qjs::uv
