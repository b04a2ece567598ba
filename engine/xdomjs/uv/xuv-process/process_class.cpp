// Process objects: made by spawn only. wait() answers one promise for the exit however often it
// is asked while the child runs; the exit settles it and closes the process handle, and the
// child's pipes stay readable to their end.
#include "db/script/script_class.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-process/process_class.h"
#include "xdomjs/uv/xuv-process/spawn.h"
#include "xdomjs/uv/xuv-process/uv_process.h"

namespace qjs {
namespace uv {
namespace {

constexpr int32_t default_kill_signal = 15;

// Null means that a TypeError is already pending, so callers just return the exception marker. The
// finalizer and the marker read the opaque pointer themselves, as they have no context to raise an
// error in.
uv_process* process_of(JSContext* ctx, JSValueConst v) {
  auto* p = static_cast<uv_process*>(JS_GetOpaque(v, process_class_id()));
  if (!p) JS_ThrowTypeError(ctx, "Process object expected");
  return p;
}

// {exit_status, term_signal, exitCode, terminationSignal}, without a prototype; the exit status is
// the signed value of its low 32 bits.
JSValue status_object(JSContext* ctx, const uv_process& p) {
  JSValue status = JS_NewObjectProto(ctx, JS_NULL);
  if (JS_IsException(status)) return status;
  // A status of 3221225477 (0xC0000005) becomes -1073741819, while small codes such as 1 stay as
  // they are.
  int32_t code = int32_t(uint32_t(uint64_t(p.status.exit_status)));
  // The chain stops at the first property that fails, with its exception pending, and the
  // half-made object is freed below.
  bool made = define_property(ctx, status, "exit_status", JS_NewInt32(ctx, code)) &&
              define_property(ctx, status, "term_signal", JS_NewInt32(ctx, p.status.term_signal)) &&
              define_property(ctx, status, "exitCode", JS_NewInt32(ctx, code)) &&
              define_property(ctx, status, "terminationSignal", JS_NewInt32(ctx, p.status.term_signal));
  if (made) return status;
  JS_FreeValue(ctx, status);
  return JS_EXCEPTION;
}

JSValue process_kill(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_process* p = process_of(ctx, self);
  if (!p) return JS_EXCEPTION;
  // Kept when the argument is missing or undefined; a given value is converted first, which may
  // run script, and only then is the state of the child looked at.
  int32_t signal = default_kill_signal;
  if (argc > 0 && !JS_IsUndefined(argv[0]) && JS_ToInt32(ctx, &signal, argv[0]) < 0) return JS_EXCEPTION;
  // After the exit the handle has been told to close, so the answer comes from the recorded status
  // and the handle is not used.
  if (p->status.exited) return throw_errno(ctx, UV_ESRCH);
  if (int failure = uv_process_kill(&p->process, signal)) return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

JSValue process_wait(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  uv_process* p = process_of(ctx, self);
  if (!p) return JS_EXCEPTION;
  // The exit is already recorded, so no callback is left to settle a promise: each call makes a
  // new status object and a promise already resolved with it.
  if (p->status.exited) {
    JSValue status = status_object(ctx, *p);
    return JS_IsException(status) ? status : new_resolved_promise(ctx, 1, &status);
  }
  if (p->is_finished()) return JS_UNDEFINED;
  // An earlier wait is still pending: the caller gets its own reference to the same promise, and
  // the object is not held a second time.
  if (!JS_IsUndefined(p->status.result.promise)) return JS_DupValue(ctx, p->status.result.promise);
  JSValue promise = init_promise(ctx, p->status.result);
  // A script may drop the Process while it awaits the exit. The record therefore holds the object
  // from the first wait until process_exited releases it; otherwise the finalizer could run with
  // the promise unsettled.
  if (!JS_IsException(promise)) p->held.take(ctx, self);
  return promise;
}

JSValue process_pid(JSContext* ctx, JSValueConst self) {
  uv_process* p = process_of(ctx, self);
  return p ? JS_NewInt32(ctx, uv_process_get_pid(&p->process)) : JS_EXCEPTION;
}

// The slot is the getter's magic, 0 to 2, the same numbering read_stdio uses when it stores a Pipe
// object for a stream asked for as "pipe".
JSValue process_stdio(JSContext* ctx, JSValueConst self, int slot) {
  uv_process* p = process_of(ctx, self);
  return p ? JS_DupValue(ctx, p->stdio[slot]) : JS_EXCEPTION;
}

const JSCFunctionListEntry process_members[] = {
    entry::method("kill", 1, process_kill),
    entry::method("wait", 0, process_wait),
    entry::getter("pid", process_pid, JS_PROP_CONFIGURABLE),
    entry::getter_magic("stdin", process_stdio, 0, JS_PROP_CONFIGURABLE),
    entry::getter_magic("stdout", process_stdio, 1, JS_PROP_CONFIGURABLE),
    entry::getter_magic("stderr", process_stdio, 2, JS_PROP_CONFIGURABLE),
    entry::string_property("[Symbol.toStringTag]", "Process", JS_PROP_CONFIGURABLE),
};

// The script values are released while the runtime is at hand, then the handle starts to close,
// and the object's reference goes last. The record is counted because libuv needs the handle's
// memory until its close callback has run, which may be after the object is gone.
void finalize_process(JSRuntime* rt, JSValue v) {
  auto* p = static_cast<uv_process*>(JS_GetOpaque(v, process_class_id()));
  if (!p) return;
  p->finalized = true;
  p->release_values(rt);
  p->start_closing();
  p->release();
}

// The pending wait's promise is not marked, as a stream's pending read is not (uv_stream.h).
void mark_process(JSRuntime* rt, JSValueConst v, JS_MarkFunc* mark) {
  auto* p = static_cast<uv_process*>(JS_GetOpaque(v, process_class_id()));
  if (!p) return;
  // The pipes are script objects owned by the record, so the collector must be shown them to find
  // cycles that pass through the Process.
  for (JSValueConst io : p->stdio) JS_MarkValue(rt, io, mark);
}

}  // namespace

JSClassID process_class_id() {
  static const JSClassID id = [] {
    JSClassID made = 0;
    return JS_NewClassID(&made);
  }();
  return id;
}

// Called by libuv on the loop when the child ends. The status is recorded before anything else, so
// that script run from here on sees an exited child in "wait" and "kill". Without an engine
// context only the status is kept and the handle closed.
void process_exited(uv_process_t* handle, int64_t exit_status, int term_signal) {
  uv_process* p = uv_process::of(handle);
  p->status.exited = true;
  p->status.exit_status = exit_status;
  p->status.term_signal = term_signal;
  JSContext* ctx = p->engine_context();
  if (ctx && !JS_IsUndefined(p->status.result.promise)) {
    JSValue status = status_object(ctx, *p);
    bool failed = JS_IsException(status);
    // When the status object cannot be made, the promise is rejected with that exception instead,
    // so the waiter is not left pending.
    settle_promise(ctx, p->status.result, failed, failed ? JS_GetException(ctx) : status);
  }
  p->start_closing();
  // Comes last, since it may drop the last reference to the object and so run finalize_process on
  // the same record.
  if (ctx) p->held.release(JS_GetRuntime(ctx));
}

}  // namespace uv

int uv_process_register(JSContext* ctx, JSModuleDef* m) {
  // The class comes before the export, as spawn makes its objects with this class id and needs the
  // prototype in place.
  db::script::register_script_class(ctx, uv::process_class_id(), "Process", uv::finalize_process, uv::mark_process,
                                    uv::process_members, int(std::size(uv::process_members)));
  JSValue spawn = JS_NewCFunction(ctx, uv::spawn, "spawn", 2);
  return JS_IsException(spawn) ? -1 : JS_SetModuleExport(ctx, m, "spawn", spawn);
}

}  // namespace qjs
