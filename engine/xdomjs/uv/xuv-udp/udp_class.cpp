// UDP: the constructor with its family, the statics, and the members that are no transfer.
#include "xdomjs/uv/xuv-udp/udp_class.h"

#include <sys/socket.h>

#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/script_values.h"
#include "xdomjs/uv/socket_address.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/stream_classes.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"

namespace qjs {
namespace uv {
namespace {

// Builds the script's UDP class on the same record and constructor path as the streams, and
// exports it from the module. Methods reach the record through udp_this; connect and bind go
// through udp_with_address, which also reads the address and refuses a closing socket. Both answer
// at once, with undefined or an exception. Closing has its own function here because a pending
// receive must resolve with an object, while recv and send are defined with the datagram code.
constexpr int udp_magic = int(stream_kind::udp);

JSValue construct_udp(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return new_family_stream_object(ctx, stream_kind::udp, [](uv_loop_t* loop, uv_stream* s, unsigned family) {
    return uv_udp_init_ex(loop, &s->handle.udp, family);
  }, argc, argv);
}

uv_stream* udp_this(JSContext* ctx, JSValueConst self) { return stream_of(ctx, self, stream_kind::udp); }

// A pending receive ends with "data" undefined before the handle closes.
JSValue udp_close(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  uv_stream* s = udp_this(ctx, self);
  if (!s) return JS_EXCEPTION;
  if (!JS_IsUndefined(s->read_promise.promise)) {
    uv_udp_recv_stop(&s->handle.udp);
    // uv_stream::close would resolve the receive with plain undefined. Settling it here first
    // gives the script an object with a data property, and close then finds no read pending.
    s->settle(ctx, s->read_promise, false, no_datagram(ctx));
  }
  s->close();
  return JS_UNDEFINED;
}

JSValue udp_name(JSContext* ctx, JSValueConst self, int, JSValueConst*, int which) {
  uv_stream* s = udp_this(ctx, self);
  if (!s) return JS_EXCEPTION;
  return socket_name_object(ctx, [&](sockaddr* a, int* size) {
    // The choice comes from the table entry's magic number, as the two name methods share this
    // function.
    return which == own_name ? uv_udp_getsockname(&s->handle.udp, a, size) : uv_udp_getpeername(&s->handle.udp, a, size);
  });
}

// The socket and the address of a connect or a bind; null with an exception pending.
uv_stream* udp_with_address(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, sockaddr_storage& address) {
  uv_stream* s = udp_this(ctx, self);
  // The order matters: the address is read before the closing test, as a getter on it may close
  // the socket. The || stops at the first failure, so the exception of that step is the one the
  // caller passes on.
  if (!s || obj_to_sockaddr(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, &address) < 0 || refused_as_closing(ctx, *s))
    return nullptr;
  return s;
}

JSValue udp_connect(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  sockaddr_storage address;
  uv_stream* s = udp_with_address(ctx, self, argc, argv, address);
  if (!s) return JS_EXCEPTION;
  // Connecting a datagram socket just fixes its peer, with no handshake to wait for, so no request
  // or promise is needed. Afterwards send works without an address.
  if (int failure = uv_udp_connect(&s->handle.udp, reinterpret_cast<sockaddr*>(&address)))
    return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

JSValue udp_bind(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  sockaddr_storage address;
  uv_stream* s = udp_with_address(ctx, self, argc, argv, address);
  if (!s) return JS_EXCEPTION;
  // Omitted flags stay 0. A script can combine values, as in UDP.IPV6ONLY | UDP.REUSEADDR.
  int32_t flags = 0;
  if (argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToInt32(ctx, &flags, argv[1]) < 0) return JS_EXCEPTION;
  if (int failure = uv_udp_bind(&s->handle.udp, reinterpret_cast<sockaddr*>(&address), unsigned(flags)))
    return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

const JSCFunctionListEntry udp_members[] = {
    entry::method("close", 0, udp_close),
    entry::method("recv", 1, udp_recv),
    entry::method("send", 2, udp_send),
    entry::method_magic("fileno", 0, stream_fileno, udp_magic),
    entry::method_magic("getsockname", 0, udp_name, own_name),
    entry::method_magic("getpeername", 0, udp_name, peer_name),
    entry::method("connect", 1, udp_connect),
    entry::method("bind", 2, udp_bind),
    entry::string_property("[Symbol.toStringTag]", "UDP", JS_PROP_CONFIGURABLE),
};

// PARTIAL is not for bind: libuv sets it in the flags of a received datagram that was larger than
// the buffer, and recv passes those flags on to the script.
const JSCFunctionListEntry udp_statics[] = {
    entry::int_property("IPV6ONLY", UV_UDP_IPV6ONLY, 0),
    entry::int_property("PARTIAL", UV_UDP_PARTIAL, 0),
    entry::int_property("REUSEADDR", UV_UDP_REUSEADDR, 0),
};

}  // namespace
}  // namespace uv

int uv_udp_register(JSContext* ctx, JSModuleDef* m) {
  JSValue ctor = uv::make_stream_class(ctx, stream_kind::udp, uv::construct_udp, uv::udp_members,
                                       int(std::size(uv::udp_members)), uv::udp_statics, int(std::size(uv::udp_statics)));
  // JS_SetModuleExport takes over the constructor's reference, so it is not freed here. The module
  // must have declared the export "UDP" before this runs.
  return JS_IsException(ctor) ? -1 : JS_SetModuleExport(ctx, m, "UDP", ctor);
}

}  // namespace qjs
