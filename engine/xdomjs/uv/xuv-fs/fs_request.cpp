// A completion whose context has ended its script life still cleans up: what its result opened
// (a descriptor, a folder) is closed, as no script object will own it.
#include "xdomjs/uv/xuv-fs/fs_request.h"

#include <cstdlib>

#include "xdomjs/uv/array_buffers.h"
#include "xdomjs/uv/assertion.h"
#include "xdomjs/uv/xuv-fs/dir_class.h"
#include "xdomjs/uv/xuv-fs/file_class.h"
#include "xdomjs/uv/xuv-fs/stat_object.h"

namespace qjs::uv {
namespace {

// A finished call with no data answers true in the synchronous form and undefined in the promise
// form.
JSValue nothing(fs_form form) { return form == sync_form ? JS_TRUE : JS_UNDEFINED; }

// What the successful result of a call nobody will take opened, closed again.
void close_unclaimed(uv_fs_t& req) {
  // A failed call opened nothing, so there is nothing to close.
  if (req.result < 0) return;
  // A second request does the closing, as req still holds its own data until its owner cleans it
  // up. With no callback libuv closes before it returns.
  uv_fs_t closing{};
  if (req.fs_type == UV_FS_OPEN || req.fs_type == UV_FS_MKSTEMP)
    uv_fs_close(nullptr, &closing, uv_file(req.result), nullptr);
  else if (req.fs_type == UV_FS_OPENDIR)
    uv_fs_closedir(nullptr, &closing, static_cast<uv_dir_t*>(req.ptr), nullptr);
  else
    return;
  uv_fs_req_cleanup(&closing);
}

// The bytes read, in a buffer no larger than they are.
JSValue read_result(JSContext* ctx, uint8_t*& read_buffer, size_t length) {
  // Emptying the caller's pointer hands the block over, so the free that later runs on that
  // pointer does nothing.
  uint8_t* bytes = std::exchange(read_buffer, nullptr);
  // A length of 0 asks for 1 byte, since realloc to 0 may free the block. When realloc fails the
  // old block is still valid and is used as it is.
  if (auto* smaller = static_cast<uint8_t*>(std::realloc(bytes, length ? length : 1))) bytes = smaller;
  return adopt_array_buffer(ctx, bytes, length);
}

}  // namespace

// Counts the call on its handle; the destructor takes it off again, so each path that deletes the
// record keeps the two in balance.
fs_request::fs_request(JSContext* ctx, JSValueConst owner_object, fs_handle* h)
    : pending_operation(ctx), owner(JS_DupValue(ctx, owner_object)), handle(h) {
  request_began(handle);
}

fs_request::~fs_request() {
  uv_fs_req_cleanup(&req);
  std::free(read_buffer);
  request_ended(handle);
}

// The owner is set to undefined so that a second call does not release it twice.
void fs_request::free_script_values(JSRuntime* rt) {
  free_promise_rt(rt, promise);
  JS_FreeValueRT(rt, owner);
  owner = JS_UNDEFINED;
}

// Must run before uv_fs_req_cleanup: req.path and req.ptr read here can point to memory that the
// cleanup frees.
JSValue fs_value(JSContext* ctx, uv_fs_t& req, fs_handle* handle, uint8_t*& read_buffer, fs_form form) {
  switch (req.fs_type) {
    case UV_FS_OPEN:
    case UV_FS_MKSTEMP: return new_file(ctx, uv_file(req.result), req.path);
    case UV_FS_CLOSE:
      // The kind is checked first because the downcast below is not checked.
      VELKO_UV_CHECK(handle && handle->handle_kind == fs_handle::kind::file);
      file_closed(ctx, static_cast<file&>(*handle));
      return nothing(form);
    case UV_FS_READ: return read_result(ctx, read_buffer, size_t(req.result));
    case UV_FS_WRITE: return JS_NewInt64(ctx, req.result);
    case UV_FS_STAT:
    case UV_FS_LSTAT:
    case UV_FS_FSTAT: return new_stat(ctx, req.statbuf);
    case UV_FS_CHMOD:
    case UV_FS_UNLINK:
    case UV_FS_RMDIR:
    case UV_FS_MKDIR:
    case UV_FS_RENAME:
    case UV_FS_COPYFILE: return nothing(form);
    case UV_FS_MKDTEMP: return JS_NewString(ctx, req.path);
    case UV_FS_REALPATH: return JS_NewString(ctx, static_cast<const char*>(req.ptr));
    case UV_FS_OPENDIR: return new_dir(ctx, static_cast<uv_dir_t*>(req.ptr), req.path);
    case UV_FS_READDIR:
      VELKO_UV_CHECK(handle && handle->handle_kind == fs_handle::kind::dir);
      // The result counts the entries read: 1 means there is an entry, 0 the end of the folder.
      return next_entry_result(ctx, static_cast<dir&>(*handle), req.result > 0);
    case UV_FS_CLOSEDIR:
      VELKO_UV_CHECK(handle && handle->handle_kind == fs_handle::kind::dir);
      dir_closed(ctx, static_cast<dir&>(*handle));
      return nothing(form);
    default: VELKO_UV_CHECK(!"a file-system call of a known kind");
  }
  return JS_UNDEFINED;
}

void fs_request_done(uv_fs_t* req) {
  auto* r = static_cast<fs_request*>(req->data);
  VELKO_UV_CHECK(r && &r->req == req);
  if (JSContext* ctx = r->engine_context()) {
    bool failed = req->result < 0;
    JSValue value = failed ? new_error(ctx, int(req->result)) : fs_value(ctx, *req, r->handle, r->read_buffer, promise_form);
    // The call worked but its value could not be made: the promise is rejected with the pending
    // exception.
    if (JS_IsException(value)) {
      failed = true;
      value = JS_GetException(ctx);
    }
    JS_FreeValue(ctx, r->owner);
    r->owner = JS_UNDEFINED;
    settle_promise(ctx, r->promise, failed, value);
  } else {
    close_unclaimed(*req);
  }
  delete r;
}

// The read buffer is taken even on failure: freed directly when there is no record, by the
// record's destructor afterwards. On null an exception is pending.
fs_request* new_fs_request(JSContext* ctx, JSValueConst owner, fs_handle* handle, uint8_t* read_buffer,
                           std::unique_ptr<uint8_t[]> write_bytes, JSValue& promise) {
  auto* r = new (std::nothrow) fs_request(ctx, owner, handle);
  if (!r) {
    std::free(read_buffer);
    JS_ThrowOutOfMemory(ctx);
    return nullptr;
  }
  r->req.data = r;
  r->read_buffer = read_buffer;
  r->write_bytes = std::move(write_bytes);
  promise = init_promise(ctx, r->promise);
  if (JS_IsException(promise)) {
    r->free_script_values(JS_GetRuntime(ctx));
    delete r;
    return nullptr;
  }
  return r;
}

// A negative code means the call never started, so no completion will delete the record and it
// goes here. Otherwise fs_request_done deletes it.
JSValue promise_fs_call(JSContext* ctx, fs_request* r, int rc, JSValue promise) {
  if (rc >= 0) return promise;
  JS_FreeValue(ctx, promise);
  r->free_script_values(JS_GetRuntime(ctx));
  delete r;
  return throw_errno(ctx, rc);
}

// A failed stat or lstat answers null instead of throwing, while the promise form rejects. Cleanup
// waits until the value is made, and the free does nothing once the value has adopted the buffer.
JSValue sync_fs_call(JSContext* ctx, uv_fs_t& req, int rc, fs_handle* handle, uint8_t* read_buffer) {
  JSValue value;
  if (rc >= 0)
    value = fs_value(ctx, req, handle, read_buffer, sync_form);
  else if (req.fs_type == UV_FS_STAT || req.fs_type == UV_FS_LSTAT)
    value = JS_NULL;
  else
    value = throw_errno(ctx, rc);
  uv_fs_req_cleanup(&req);
  std::free(read_buffer);
  return value;
}

}  // namespace qjs::uv
