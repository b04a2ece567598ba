// TCP: sockets, client and server, over addresses in their script form ({ip, port}).
#include <sys/socket.h>

#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/script_values.h"
#include "xdomjs/uv/socket_address.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/stream_classes.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"
#include "xdomjs/uv/xuv-streams/stream_requests.h"

namespace qjs::uv {
namespace {

// Builds the script's TCP class over the shared stream record. The constructor goes through
// new_family_stream_object, which makes the object and its uv_stream and calls back here for
// uv_tcp_init_ex. A method first turns `this` into that record with stream_of, which throws a
// TypeError for an object of another class. connect starts a request that finishes in
// connect_completed, while bind answers at once. Reading, writing and closing go to stream
// functions that the TTY class uses too.
constexpr int tcp_magic = int(stream_kind::tcp);

JSValue construct_tcp(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return new_family_stream_object(ctx, stream_kind::tcp, [](uv_loop_t* loop, uv_stream* s, unsigned family) {
    return uv_tcp_init_ex(loop, &s->handle.tcp, family);
  }, argc, argv);
}

// `which` is the magic number of the table entry: getsockname and getpeername share this body and
// differ in the libuv call alone.
JSValue tcp_name(JSContext* ctx, JSValueConst self, int, JSValueConst*, int which) {
  uv_stream* s = stream_of(ctx, self, stream_kind::tcp);
  if (!s) return JS_EXCEPTION;
  return socket_name_object(ctx, [&](sockaddr* a, int* size) {
    return which == own_name ? uv_tcp_getsockname(&s->handle.tcp, a, size) : uv_tcp_getpeername(&s->handle.tcp, a, size);
  });
}

JSValue tcp_connect(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::tcp);
  if (!s) return JS_EXCEPTION;
  sockaddr_storage address;
  if (obj_to_sockaddr(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, &address) < 0) return JS_EXCEPTION;
  // Tested after the address is read, since reading a script object's properties can run a getter
  // that closes this very socket.
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  // libuv uses r->req until connect_completed runs, so the request lives on the heap; the address
  // is needed during the call alone and can stay on the stack.
  return start_request(ctx, new uv_connect_request(ctx), [&](uv_connect_request* r) {
    return uv_tcp_connect(&r->req, &s->handle.tcp, reinterpret_cast<sockaddr*>(&address), connect_completed);
  });
}

JSValue tcp_bind(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::tcp);
  if (!s) return JS_EXCEPTION;
  sockaddr_storage address;
  if (obj_to_sockaddr(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, &address) < 0) return JS_EXCEPTION;
  int32_t flags = 0;
  if (argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToInt32(ctx, &flags, argv[1]) < 0) return JS_EXCEPTION;
  // The conversion of the flags can run a script's valueOf, so the closing test comes after it.
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  if (int failure = uv_tcp_bind(&s->handle.tcp, reinterpret_cast<sockaddr*>(&address), unsigned(flags)))
    return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

// For the shared stream functions the magic number is the stream kind to check `this` against; in
// the two name entries the same slot carries own_name or peer_name.
const JSCFunctionListEntry tcp_members[] = {
    entry::method_magic("close", 0, stream_close, tcp_magic),
    entry::method_magic("read", 1, stream_read, tcp_magic),
    entry::method_magic("write", 1, stream_write, tcp_magic),
    entry::method_magic("shutdown", 0, stream_shutdown, tcp_magic),
    entry::method_magic("fileno", 0, stream_fileno, tcp_magic),
    entry::method_magic("listen", 1, stream_listen, tcp_magic),
    entry::method_magic("accept", 0, stream_accept, tcp_magic),
    entry::method_magic("getsockname", 0, tcp_name, own_name),
    entry::method_magic("getpeername", 0, tcp_name, peer_name),
    entry::method("connect", 1, tcp_connect),
    entry::method("bind", 1, tcp_bind),
    entry::string_property("[Symbol.toStringTag]", "TCP", JS_PROP_CONFIGURABLE),
};

const JSCFunctionListEntry tcp_statics[] = {
    entry::int_property("IPV6ONLY", UV_TCP_IPV6ONLY, 0),
};

}  // namespace

JSValue make_tcp_class(JSContext* ctx) {
  return make_stream_class(ctx, stream_kind::tcp, construct_tcp, tcp_members, int(std::size(tcp_members)), tcp_statics,
                           int(std::size(tcp_statics)));
}

}  // namespace qjs::uv
