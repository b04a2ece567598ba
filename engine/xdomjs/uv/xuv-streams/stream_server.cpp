// Listening and accepting. Each connection is taken by the accept that waits for it: a new object
// of the server's kind is made and the connection accepted into its handle. libuv keeps a
// connection that came while no accept waited, and takes no other until it is accepted, so the
// next accept takes that one at once.
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"

namespace qjs::uv {
namespace {

constexpr int default_backlog = 511;

// The connection accepted into a new object of the server's kind, or the system error of the
// failure; `rejected` tells which.
JSValue accept_connection(JSContext* ctx, uv_stream& server, bool& rejected) {
  JSValue client = new_plain_stream_object(ctx, server.kind);
  rejected = JS_IsException(client);
  if (rejected) return JS_GetException(ctx);
  auto* accepted = static_cast<uv_stream*>(JS_GetOpaque(client, stream_class_id(server.kind)));
  if (int failure = uv_accept(server.stream(), accepted->stream())) {
    JS_FreeValue(ctx, client);
    rejected = true;
    return new_error(ctx, failure);
  }
  return client;
}

void connection_came(uv_stream_t* h, int status) {
  uv_stream* server = uv_stream::of(reinterpret_cast<uv_handle_t*>(h));
  JSContext* ctx = server->engine_context();
  if (status == 0 && (!ctx || JS_IsUndefined(server->accept_promise.promise))) {
    server->connection_waiting = true;
    return;
  }
  if (!ctx || JS_IsUndefined(server->accept_promise.promise)) return;
  if (status != 0) return server->settle(ctx, server->accept_promise, true, new_error(ctx, status));
  bool rejected = false;
  JSValue outcome = accept_connection(ctx, *server, rejected);
  server->settle(ctx, server->accept_promise, rejected, outcome);
}

}  // namespace

JSValue stream_listen(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind) {
  uv_stream* s = stream_of(ctx, self, stream_kind(kind));
  if (!s) return JS_EXCEPTION;
  int32_t backlog = default_backlog;
  if (argc > 0 && !JS_IsUndefined(argv[0]) && JS_ToInt32(ctx, &backlog, argv[0]) < 0) return JS_EXCEPTION;
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  if (int failure = uv_listen(s->stream(), backlog, connection_came)) return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

JSValue stream_accept(JSContext* ctx, JSValueConst self, int, JSValueConst*, int kind) {
  uv_stream* s = stream_of(ctx, self, stream_kind(kind));
  if (!s) return JS_EXCEPTION;
  if (!JS_IsUndefined(s->accept_promise.promise)) return throw_errno(ctx, UV_EBUSY);
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  if (s->connection_waiting) {
    s->connection_waiting = false;
    promise_record taken;
    JSValue promise = init_promise(ctx, taken);
    if (JS_IsException(promise)) return promise;
    bool rejected = false;
    JSValue outcome = accept_connection(ctx, *s, rejected);
    settle_promise(ctx, taken, rejected, outcome);
    return promise;
  }
  return s->start_pending(ctx, self, s->accept_promise);
}

}  // namespace qjs::uv
