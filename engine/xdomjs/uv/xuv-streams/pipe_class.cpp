// Pipe: named pipes, client and server, by their names "\\.\pipe\NAME", and the pipes of a child
// process's standard streams.
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/pipe_names.h"
#include "xdomjs/uv/xuv-streams/stream_classes.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"
#include "xdomjs/uv/xuv-streams/stream_requests.h"

namespace qjs::uv {
namespace {

constexpr int pipe_magic = int(stream_kind::pipe);
constexpr size_t pipe_name_room = 1024;

// Takes no arguments; the name comes later, with bind or connect.
JSValue construct_pipe(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  return new_plain_stream_object(ctx, stream_kind::pipe);
}

// Serves both getsockname and getpeername; `which` is the magic number from the member table.
JSValue pipe_name(JSContext* ctx, JSValueConst self, int, JSValueConst*, int which) {
  uv_stream* s = stream_of(ctx, self, stream_kind::pipe);
  if (!s) return JS_EXCEPTION;
  char name[pipe_name_room];
  size_t size = sizeof name;
  // size goes in as the room of the buffer and comes back as the length of the name, without a
  // closing zero, hence JS_NewStringLen. A name that does not fit is answered with UV_ENOBUFS,
  // which is thrown like other failures.
  int failure = which == own_name ? uv_pipe_getsockname(&s->handle.pipe, name, &size)
                                  : uv_pipe_getpeername(&s->handle.pipe, name, &size);
  return failure ? throw_errno(ctx, failure) : JS_NewStringLen(ctx, name, size);
}

JSValue pipe_connect(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::pipe);
  if (!s) return JS_EXCEPTION;
  std::string name;
  if (!pipe_name_of(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, name)) return JS_EXCEPTION;
  // Asked after the name's conversion, which can run a script's toString and close this very pipe
  // in it.
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  // start_request runs the lambda before it returns, so the references to s and name still hold in
  // it.
  return start_request(ctx, new uv_connect_request(ctx), [&](uv_connect_request* r) {
    uv_pipe_connect(&r->req, &s->handle.pipe, name.c_str(), connect_completed);
    return 0;  // failures come to the completion
  });
}

JSValue pipe_bind(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::pipe);
  if (!s) return JS_EXCEPTION;
  std::string name;
  if (!pipe_name_of(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, name)) return JS_EXCEPTION;
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  // Binding ends within the call, so a failure is thrown here, while connect reports its failure
  // by rejecting the promise.
  if (int failure = uv_pipe_bind(&s->handle.pipe, name.c_str())) return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

// The shared members get pipe_magic, which they turn back into the stream_kind that `this` must
// have; pipe_name gets own_name or peer_name instead, and checks for a pipe itself.
const JSCFunctionListEntry pipe_members[] = {
    entry::method_magic("close", 0, stream_close, pipe_magic),
    entry::method_magic("read", 1, stream_read, pipe_magic),
    entry::method_magic("write", 1, stream_write, pipe_magic),
    entry::method_magic("fileno", 0, stream_fileno, pipe_magic),
    entry::method_magic("listen", 1, stream_listen, pipe_magic),
    entry::method_magic("accept", 0, stream_accept, pipe_magic),
    entry::method_magic("getsockname", 0, pipe_name, own_name),
    entry::method_magic("getpeername", 0, pipe_name, peer_name),
    entry::method("connect", 1, pipe_connect),
    entry::method("bind", 1, pipe_bind),
    entry::string_property("[Symbol.toStringTag]", "Pipe", JS_PROP_CONFIGURABLE),
};

}  // namespace

JSValue make_pipe_class(JSContext* ctx) {
  return make_stream_class(ctx, stream_kind::pipe, construct_pipe, pipe_members, int(std::size(pipe_members)));
}

}  // namespace qjs::uv
