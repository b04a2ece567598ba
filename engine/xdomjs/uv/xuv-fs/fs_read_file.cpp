// "readFile": the promise form reads on libuv's thread pool, the synchronous one on the script
// thread; either way the block read becomes the ArrayBuffer itself.
#include <cstring>

#include "tool/async/dispatch.h"
#include "xdomjs/uv/pending_operation.h"
#include "xdomjs/uv/promise_record.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-fs/fs_functions.h"
#include "xdomjs/uv/xuv-fs/fs_request.h"
#include "xdomjs/uv/xuv-fs/path_argument.h"
#include "xdomjs/uv/xuv-fs/read_whole_file.h"

namespace qjs::uv {
namespace {

// The thread-pool job: the worker fills the buffer from the path; the completion settles.
struct read_file_job final : pending_operation {
  explicit read_file_job(JSContext* ctx) : pending_operation(ctx) { work.data = this; }
  void free_script_values(JSRuntime* rt) override { free_promise_rt(rt, promise); }

  uv_work_t work{};
  promise_record promise;
  path_buffer path;
  byte_buffer bytes;
  int result = -1;
};

// The file's bytes as an ArrayBuffer that adopts their block; the exception marker otherwise.
JSValue buffer_of(JSContext* ctx, byte_buffer& bytes) {
  size_t length = bytes.length;
  return adopt_array_buffer(ctx, bytes.release(), length);
}

void read_on_worker(uv_work_t* work) {
  auto* job = static_cast<read_file_job*>(work->data);
  job->result = read_whole_file(job->bytes, job->path.text);
}

void read_file_done(uv_work_t* work, int status) {
  auto* job = static_cast<read_file_job*>(work->data);
  if (JSContext* ctx = job->engine_context()) {
    int rc = status < 0 ? status : job->result;
    JSValue value = rc < 0 ? new_error(ctx, rc) : buffer_of(ctx, job->bytes);
    bool failed = rc < 0 || JS_IsException(value);
    if (JS_IsException(value)) value = JS_GetException(ctx);
    settle_promise(ctx, job->promise, failed, value);
  }
  delete job;
}

JSValue read_file_promise(JSContext* ctx, const path_buffer& path) {
  auto* job = new (std::nothrow) read_file_job(ctx);
  if (!job) return JS_ThrowOutOfMemory(ctx);
  std::memcpy(job->path.text, path.text, sizeof path.text);
  JSValue promise = init_promise(ctx, job->promise);
  int rc = JS_IsException(promise) ? 0 : uv_queue_work(tool::async::current_loop(), &job->work, read_on_worker, read_file_done);
  if (!JS_IsException(promise) && rc >= 0) return promise;
  JS_FreeValue(ctx, promise);
  job->free_script_values(JS_GetRuntime(ctx));
  delete job;
  return rc < 0 ? throw_errno(ctx, rc) : JS_EXCEPTION;
}

}  // namespace

JSValue fs_read_file(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  path_buffer path;
  if (path_arg_to_utf8(ctx, argc, argv, 0, path) < 0) return JS_EXCEPTION;
  if (form == promise_form) return read_file_promise(ctx, path);
  byte_buffer bytes;
  int rc = read_whole_file(bytes, path.text);
  return rc < 0 ? throw_errno(ctx, rc) : buffer_of(ctx, bytes);
}

}  // namespace qjs::uv
