// The native record behind every TCP, TTY, Pipe and UDP object: its libuv handle on the thread's
// loop, the one read (a UDP receive) and the one accept that may be pending, and the state of its close. The record is
// an entity of the thread's dispatcher, so a dispatcher that shuts down closes its handle, and an
// operation of its script context, so a context that ends its script life closes it too and lets
// go of its promises. The script object holds one reference and the dispatcher's list another
// until the handle has closed. While a read or an accept is pending the record holds the object
// too (object_hold.h), and their promises are roots of the collector, not marked from the
// object: an object that only the function awaiting it holds stays alive until they settle.
#pragma once

#include <uv.h>

#include <cstdint>

#include "quickjs.h"
#include "tool/async/entity.h"
#include "xdomjs/uv/object_hold.h"
#include "xdomjs/uv/pending_operation.h"
#include "xdomjs/uv/promise_record.h"

namespace qjs {

enum class stream_kind : uint8_t { tcp, tty, pipe, udp };

class uv_stream final : public tool::async::entity, public uv::pending_operation {
public:
  uv_stream(JSContext* ctx, stream_kind kind);

  // Settles a pending read and a pending accept with undefined, then starts closing.
  void close();
  // Starts closing the handle unless it is closing or closed already.
  void start_closing();
  // A new promise for the pending read or accept (the exception marker when it cannot be
  // made); the object is held until both are settled.
  JSValue start_pending(JSContext* ctx, JSValueConst self, uv::promise_record& pending);
  // Settles the pending read or accept; once neither is pending the object may go, and the
  // record with it: the caller touches neither after this.
  void settle(JSContext* ctx, uv::promise_record& pending, bool reject, JSValue value);
  bool is_closing() const { return closed || !initialised || uv_is_closing(&handle.base); }

  static uv_stream* of(const uv_handle_t* h) { return static_cast<uv_stream*>(h->data); }
  uv_stream_t* stream() { return &handle.stream; }

  void shutdown() override { start_closing(); }
  bool is_alive() override { return !is_finished(); }
  bool is_finished() override { return closed || !initialised; }

  const stream_kind kind;
  bool initialised = false;  // the handle is on the loop
  bool closed = false;
  bool finalized = false;
  bool connection_waiting = false;  // a connection came while no accept was pending
  union {
    uv_handle_t base;
    uv_stream_t stream;
    uv_tcp_t tcp;
    uv_tty_t tty;
    uv_pipe_t pipe;
    uv_udp_t udp;
  } handle{};
  uint64_t read_size = 0;
  uv::promise_record read_promise;
  uv::promise_record accept_promise;
  uv::object_hold held;

protected:
  void free_script_values(JSRuntime* rt) override;

private:
  ~uv_stream() override = default;
};

namespace uv {

// The class name of the kind: "TCP", "TTY", "Pipe", "UDP".
const char* stream_class_name(stream_kind kind);
// The kind's class id, taken once per process.
JSClassID stream_class_id(stream_kind kind);

// The record of `this` for the kind; null with the TypeError "<class> object expected".
uv_stream* stream_of(JSContext* ctx, JSValueConst v, stream_kind kind);

// A new object of the kind whose handle `init` set up on the thread's loop (0, or libuv's code);
// the exception marker, with the InternalError "couldn't initialize <class> handle", when it
// cannot be.
using handle_init = int (*)(uv_loop_t* loop, uv_stream* record, void* argument);
JSValue new_stream_object(JSContext* ctx, stream_kind kind, handle_init init, void* argument = nullptr);
// A new object of the kind whose handle `init` set up with the native family of the
// constructor's optional first argument (in script numbering, unspecified by default); a family
// that scripts have no number for makes no handle.
using family_init = int (*)(uv_loop_t* loop, uv_stream* record, unsigned native_family);
JSValue new_family_stream_object(JSContext* ctx, stream_kind kind, family_init init, int argc, JSValueConst* argv);
// A new TCP or Pipe object as the constructor without arguments makes it.
JSValue new_plain_stream_object(JSContext* ctx, stream_kind kind);

// The finalizer of the four classes.
void finalize_stream(JSRuntime* rt, JSValue v);

}  // namespace uv
}  // namespace qjs
