// A record whose handle could not be set up never reaches the loop: it is finished from the
// start and leaves the dispatcher's list at its next pump.
#include "xdomjs/uv/xuv-streams/uv_stream.h"

#include "tool/async/dispatch.h"
#include "xdomjs/uv/script_values.h"

namespace qjs {

namespace {

// Runs the life of the record behind a stream object, from creation through pending promises to
// the close of its handle. new_stream_object makes object and record together, and stream_of finds
// the record again for a method. start_pending and settle keep the script object held while a read
// or an accept waits. Closing can begin from close, from the finalizer or from the end of the
// context; they meet in start_closing, and this callback then marks the record finished for the
// dispatcher.
void stream_closed(uv_handle_t* h) { uv_stream::of(h)->closed = true; }

}  // namespace

uv_stream::uv_stream(JSContext* ctx, stream_kind k)
    : entity(tool::async::dispatch::current()), pending_operation(ctx), kind(k) {}

// The handle is already closing when the promises settle. They resolve with undefined rather than
// reject, and without a script context they are left alone.
void uv_stream::close() {
  start_closing();
  if (JSContext* ctx = engine_context()) {
    for (uv::promise_record* pending : {&read_promise, &accept_promise})
      if (!JS_IsUndefined(pending->promise)) settle(ctx, *pending, false, JS_UNDEFINED);
  }
}

JSValue uv_stream::start_pending(JSContext* ctx, JSValueConst self, uv::promise_record& pending) {
  JSValue promise = uv::init_promise(ctx, pending);
  // Held only once the promise exists; otherwise no settle would come to release the object.
  if (!JS_IsException(promise)) held.take(ctx, self);
  return promise;
}

void uv_stream::settle(JSContext* ctx, uv::promise_record& pending, bool reject, JSValue value) {
  uv::settle_promise(ctx, pending, reject, value);
  // Read after settle_promise, which ends the one operation. With a read and an accept both
  // pending, settling the read keeps the hold and settling the accept drops it.
  if (JS_IsUndefined(read_promise.promise) && JS_IsUndefined(accept_promise.promise)) held.release(JS_GetRuntime(ctx));
}

void uv_stream::start_closing() {
  // libuv does not allow uv_close twice on a handle, nor on one that was never set up; is_closing
  // covers both cases.
  if (is_closing()) return;
  uv_close(&handle.base, stream_closed);
}

void uv_stream::free_script_values(JSRuntime* rt) {
  uv::free_promise_rt(rt, read_promise);
  uv::free_promise_rt(rt, accept_promise);
  start_closing();
  // Released last, because dropping the object can run finalize_stream, which works on this same
  // record.
  held.release(rt);
}

namespace uv {

const char* stream_class_name(stream_kind kind) {
  switch (kind) {
    case stream_kind::tcp: return "TCP";
    case stream_kind::tty: return "TTY";
    case stream_kind::pipe: return "Pipe";
    case stream_kind::udp: return "UDP";
  }
  return "";
}

JSClassID stream_class_id(stream_kind kind) {
  // Indexed by stream_kind, so a new kind needs an entry here. The static makes the ids once, and
  // starting from id 0 asks QuickJS for a fresh one.
  static const JSClassID ids[] = {
      [] { JSClassID id = 0; return JS_NewClassID(&id); }(),
      [] { JSClassID id = 0; return JS_NewClassID(&id); }(),
      [] { JSClassID id = 0; return JS_NewClassID(&id); }(),
      [] { JSClassID id = 0; return JS_NewClassID(&id); }(),
  };
  return ids[int(kind)];
}

uv_stream* stream_of(JSContext* ctx, JSValueConst v, stream_kind kind) {
  auto* s = static_cast<uv_stream*>(JS_GetOpaque(v, stream_class_id(kind)));
  if (!s) JS_ThrowTypeError(ctx, "%s object expected", stream_class_name(kind));
  return s;
}

JSValue new_stream_object(JSContext* ctx, stream_kind kind, handle_init init, void* argument) {
  JSValue obj = JS_NewObjectClass(ctx, int(stream_class_id(kind)));
  if (JS_IsException(obj)) return obj;
  tool::handle<uv_stream> record(new uv_stream(ctx, kind));
  // Set before init, so that uv_stream::of can get from the handle to the record in callbacks.
  record->handle.base.data = record.ptr();
  record->initialised = init(tool::async::current_loop(), record.ptr(), argument) == 0;
  if (!record->initialised) {
    // The object has no opaque pointer yet, so its finalizer finds no record and returns; the
    // local handle drops its own reference.
    JS_FreeValue(ctx, obj);
    return JS_ThrowInternalError(ctx, "couldn't initialize %s handle", stream_class_name(kind));
  }
  // detach passes the local reference to the object, and finalize_stream gives it back.
  JS_SetOpaque(obj, record.detach());
  return obj;
}

JSValue new_family_stream_object(JSContext* ctx, stream_kind kind, family_init init, int argc, JSValueConst* argv) {
  struct family_argument {
    family_init init;
    int32_t family;
  } a{init, 0};
  if (argc > 0 && !JS_IsUndefined(argv[0]) && JS_ToInt32(ctx, &a.family, argv[0]) < 0) return JS_EXCEPTION;
  return new_stream_object(ctx, kind, [](uv_loop_t* loop, uv_stream* s, void* argument) {
    auto* given = static_cast<family_argument*>(argument);
    int native = native_family(given->family);
    // A family without a native number becomes UV_EINVAL, which new_stream_object turns into its
    // InternalError like other init failures.
    return native < 0 ? UV_EINVAL : given->init(loop, s, unsigned(native));
  }, &a);
}

JSValue new_plain_stream_object(JSContext* ctx, stream_kind kind) {
  handle_init init = kind == stream_kind::tcp
                         ? handle_init([](uv_loop_t* loop, uv_stream* s, void*) { return uv_tcp_init(loop, &s->handle.tcp); })
                         : handle_init([](uv_loop_t* loop, uv_stream* s, void*) { return uv_pipe_init(loop, &s->handle.pipe, 0); });
  return new_stream_object(ctx, kind, init);
}

void finalize_stream(JSRuntime* rt, JSValue v) {
  JSClassID id = 0;
  // JS_GetAnyOpaque does not ask for a class id, which lets one finalizer serve the four classes.
  auto* s = static_cast<uv_stream*>(JS_GetAnyOpaque(v, &id));
  if (!s) return;
  s->finalized = true;
  free_promise_rt(rt, s->read_promise);
  free_promise_rt(rt, s->accept_promise);
  s->start_closing();
  s->release();
}

}  // namespace uv
}  // namespace qjs
