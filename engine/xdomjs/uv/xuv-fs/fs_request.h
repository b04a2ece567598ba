// One file-system call of the "@sys" module, in the form a script asked for: the promise form
// starts it on the thread's loop, where libuv runs it on its worker threads, and settles the
// promise on the script thread when the loop is pumped (fs_request_done); the synchronous form
// runs it on the script thread, where libuv uses no loop. Both answer the same value for the
// same result.
#pragma once

#include <uv.h>

#include <cstdint>
#include <memory>
#include <new>

#include "quickjs.h"
#include "tool/async/dispatch.h"
#include "xdomjs/uv/pending_operation.h"
#include "xdomjs/uv/promise_record.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-fs/fs_handle.h"

namespace qjs::uv {

// The forms of a call, the magic number of its entry.
enum fs_form : int { promise_form = 0, sync_form = 1 };

// A promise-form call in flight: the libuv request, its promise, the object it works for (a
// File or a Dir, else undefined) with that object's native side, and the bytes it reads into
// (from the C library's allocator, adopted by the result) or writes (a copy of the script's).
struct fs_request final : pending_operation {
  fs_request(JSContext* ctx, JSValueConst owner, fs_handle* handle);
  ~fs_request() override;
  void free_script_values(JSRuntime* rt) override;

  uv_fs_t req{};
  promise_record promise;
  JSValue owner = JS_UNDEFINED;
  fs_handle* handle;
  uint8_t* read_buffer = nullptr;
  std::unique_ptr<uint8_t[]> write_bytes;
};

// The completion of every promise-form call.
void fs_request_done(uv_fs_t* req);
// The value of a call that succeeded; the read buffer, when the value adopts it, is taken (set
// to null). The exception marker when the value cannot be made.
JSValue fs_value(JSContext* ctx, uv_fs_t& req, fs_handle* handle, uint8_t*& read_buffer, fs_form form);

// Runs a call: start(loop, req, completion) starts it in libuv and answers libuv's code. The
// read buffer and the written copy are the call's. The promise, or the synchronous value; the
// system error is raised for a failure of the synchronous form and for a promise-form call that
// libuv refuses to start.
template <class Start>
JSValue run_fs_call(JSContext* ctx, fs_form form, JSValueConst owner, fs_handle* handle, Start&& start,
                    uint8_t* read_buffer = nullptr, std::unique_ptr<uint8_t[]> write_bytes = nullptr);

JSValue sync_fs_call(JSContext* ctx, uv_fs_t& req, int rc, fs_handle* handle, uint8_t* read_buffer);
JSValue promise_fs_call(JSContext* ctx, fs_request* r, int rc, JSValue promise);
fs_request* new_fs_request(JSContext* ctx, JSValueConst owner, fs_handle* handle, uint8_t* read_buffer,
                           std::unique_ptr<uint8_t[]> write_bytes, JSValue& promise);

template <class Start>
JSValue run_fs_call(JSContext* ctx, fs_form form, JSValueConst owner, fs_handle* handle, Start&& start,
                    uint8_t* read_buffer, std::unique_ptr<uint8_t[]> write_bytes) {
  if (form == sync_form) {
    uv_fs_t req{};
    int rc = start(nullptr, &req, nullptr);
    return sync_fs_call(ctx, req, rc, handle, read_buffer);
  }
  JSValue promise = JS_UNDEFINED;
  fs_request* r = new_fs_request(ctx, owner, handle, read_buffer, std::move(write_bytes), promise);
  if (!r) return JS_EXCEPTION;
  return promise_fs_call(ctx, r, start(tool::async::current_loop(), &r->req, fs_request_done), promise);
}

}  // namespace qjs::uv
