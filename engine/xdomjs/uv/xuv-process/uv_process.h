// The native record behind a Process object: the libuv process handle on the thread's loop, the
// Pipe objects of its piped standard streams, and its exit once reported. Like a stream's record
// it is an entity of the thread's dispatcher and an operation of its script context, either of
// which closes its handle as it ends; closing the handle leaves the child running (it ends with
// the program at the latest). While a wait is pending the record holds the object
// (object_hold.h).
#pragma once

#include <uv.h>

#include <cstdint>

#include "quickjs.h"
#include "tool/async/entity.h"
#include "xdomjs/uv/object_hold.h"
#include "xdomjs/uv/pending_operation.h"
#include "xdomjs/uv/promise_record.h"

namespace qjs {

class uv_process final : public tool::async::entity, public uv::pending_operation {
public:
  explicit uv_process(JSContext* ctx);

  static uv_process* of(const uv_process_t* p) { return static_cast<uv_process*>(p->data); }
  // The handle is on the loop once libuv took it, even for a start that failed.
  bool on_loop() const { return process.type == UV_PROCESS; }
  // Starts closing the handle unless it is closing, closed or not on the loop.
  void start_closing();
  // Lets go of the stdio objects and the pending wait without settling it.
  void release_values(JSRuntime* rt);

  void shutdown() override { start_closing(); }
  bool is_alive() override { return !is_finished(); }
  bool is_finished() override { return closed || !on_loop(); }

  bool closed = false;
  bool finalized = false;
  uv_process_t process{};
  JSValue stdio[3] = {JS_UNDEFINED, JS_UNDEFINED, JS_UNDEFINED};
  struct {
    bool exited = false;
    int64_t exit_status = 0;
    int term_signal = 0;
    uv::promise_record result;  // a pending wait()
  } status;
  uv::object_hold held;

protected:
  void free_script_values(JSRuntime* rt) override;

private:
  ~uv_process() override = default;
};

namespace uv {

JSClassID process_class_id();
// libuv's exit callback of every child.
void process_exited(uv_process_t* p, int64_t exit_status, int term_signal);

}  // namespace uv
}  // namespace qjs
