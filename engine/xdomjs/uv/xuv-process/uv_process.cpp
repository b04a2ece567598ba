/*
 * Ties the process handle's closing to the record's end: the handle is closed through libuv, whose
 * callback then marks the record closed.
 */
#include "xdomjs/uv/xuv-process/uv_process.h"

#include "tool/async/dispatch.h"

namespace qjs {

namespace {

void process_closed(uv_handle_t* h) { uv_process::of(reinterpret_cast<uv_process_t*>(h))->closed = true; }

}  // namespace

uv_process::uv_process(JSContext* ctx) : entity(tool::async::dispatch::current()), pending_operation(ctx) {
  process.data = this;
}

void uv_process::start_closing() {
  auto* h = reinterpret_cast<uv_handle_t*>(&process);
  // uv_close must not run twice on a handle, nor on one libuv never initialised.
  if (closed || !on_loop() || uv_is_closing(h)) return;
  uv_close(h, process_closed);
}

void uv_process::release_values(JSRuntime* rt) {
  uv::free_promise_rt(rt, status.result);
  for (JSValue& v : stdio) {
    JS_FreeValueRT(rt, v);
    // Undefined, so a second release frees nothing twice.
    v = JS_UNDEFINED;
  }
  held.release(rt);
}

void uv_process::free_script_values(JSRuntime* rt) {
  release_values(rt);
  start_closing();
}

}  // namespace qjs
