// Receiving and sending datagrams. A receive starts receiving and the first datagram stops it
// again, so that datagrams no script asked for wait in the system's buffer; the datagram's
// block, of the size asked, becomes the script's ArrayBuffer without a copy (cut to what came).
// A send first tries to send at once and copies the datagram only when it must wait.
#include <algorithm>
#include <cstdlib>

#include "xdomjs/uv/array_buffers.h"
#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/script_bytes.h"
#include "xdomjs/uv/socket_address.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"
#include "xdomjs/uv/xuv-streams/stream_requests.h"
#include "xdomjs/uv/xuv-udp/udp_class.h"

namespace qjs::uv {
namespace {

// Moves datagrams between a UDP handle and script promises, one receive at a time. udp_recv
// records the size, starts receiving and makes the promise; libuv then calls allocate_datagram for
// a block and datagram_arrived with the outcome, which stops receiving and settles the promise.
// The block belongs to datagram_arrived, which frees it or hands it to an ArrayBuffer. udp_send
// tries the socket directly and falls back to a request that owns a copy of the bytes.
constexpr uint64_t default_datagram_size = 65536;

void allocate_datagram(uv_handle_t* h, size_t, uv_buf_t* buf) {
  // The size libuv suggests is ignored in favour of the one udp_recv stored. recv(0) gets no block
  // here, so its promise rejects with UV_ENOBUFS.
  size_t size = size_t(uv_stream::of(h)->read_size);
  char* block = size ? static_cast<char*>(std::malloc(size)) : nullptr;
  // without a block libuv answers the receive with UV_ENOBUFS
  *buf = uv_buf_init(block, block ? unsigned(size) : 0);
}

// Takes over `data`: it is freed here if the object cannot be made, and belongs to define_property
// after that.
JSValue datagram_object(JSContext* ctx, JSValue data, unsigned flags, const sockaddr* from) {
  JSValue datagram = JS_NewObjectProto(ctx, JS_NULL);
  if (JS_IsException(datagram)) {
    JS_FreeValue(ctx, data);
    return datagram;
  }
  if (define_property(ctx, datagram, "data", data) &&
      define_property(ctx, datagram, "flags", JS_NewInt32(ctx, int32_t(flags))) &&
      define_property(ctx, datagram, "addr", sockaddr_to_obj(ctx, from)))
    return datagram;
  JS_FreeValue(ctx, datagram);
  return JS_EXCEPTION;
}

void datagram_arrived(uv_udp_t* h, ssize_t count, const uv_buf_t* buf, const sockaddr* from, unsigned flags) {
  uv_stream* s = uv_stream::of(reinterpret_cast<uv_handle_t*>(h));
  JSContext* ctx = s->engine_context();
  bool wanted = ctx && !JS_IsUndefined(s->read_promise.promise);
  // nothing came: the socket had no datagram after all
  if (count == 0 && !from) return std::free(buf->base);
  uv_udp_recv_stop(h);
  // Past this line the block is still owned only if a datagram came and a promise waits for it.
  if (!wanted || count < 0) std::free(buf->base);
  if (!wanted) return;
  if (count < 0) return s->settle(ctx, s->read_promise, true, new_error(ctx, int(count)));
  // With the default size and a 100-byte datagram, the block of 65536 bytes is cut to 100 before
  // the ArrayBuffer adopts it.
  JSValue data = adopt_array_buffer(ctx, fitted_block(buf->base, size_t(count), buf->len), size_t(count));
  JSValue datagram = JS_IsException(data) ? data : datagram_object(ctx, data, flags, from);
  // JS_GetException takes the pending exception away and makes it the reason of the rejection, as
  // no script caller is there to receive it.
  if (JS_IsException(datagram)) return s->settle(ctx, s->read_promise, true, JS_GetException(ctx));
  s->settle(ctx, s->read_promise, false, datagram);
}

}  // namespace

JSValue no_datagram(JSContext* ctx) {
  JSValue nothing = JS_NewObjectProto(ctx, JS_NULL);
  if (JS_IsException(nothing) || define_property(ctx, nothing, "data", JS_UNDEFINED)) return nothing;
  JS_FreeValue(ctx, nothing);
  return JS_EXCEPTION;
}

JSValue udp_recv(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::udp);
  if (!s) return JS_EXCEPTION;
  if (!JS_IsUndefined(s->read_promise.promise)) return throw_errno(ctx, UV_EBUSY);
  uint64_t size = default_datagram_size;
  if (argc > 0 && !JS_IsUndefined(argv[0]) && JS_ToIndex(ctx, &size, argv[0]) < 0) return JS_EXCEPTION;
  // JS_ToIndex can run a script's valueOf, which may close the socket, so the test follows the
  // conversion.
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  s->read_size = std::min<uint64_t>(size, largest_array_buffer);
  if (int failure = uv_udp_recv_start(&s->handle.udp, allocate_datagram, datagram_arrived))
    return throw_errno(ctx, failure);
  // Receiving has begun, but libuv calls back from the loop, not from uv_udp_recv_start, so the
  // promise is in place before a datagram can arrive.
  JSValue promise = s->start_pending(ctx, self, s->read_promise);
  if (JS_IsException(promise)) uv_udp_recv_stop(&s->handle.udp);
  return promise;
}

JSValue udp_send(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::udp);
  if (!s) return JS_EXCEPTION;
  script_bytes data(ctx, argc > 0 ? argv[0] : JS_UNDEFINED);
  if (!data.ok()) return JS_EXCEPTION;
  sockaddr_storage address;
  // Null means the peer set by connect; libuv refuses a null address on an unconnected socket.
  const sockaddr* to = nullptr;
  if (argc > 1 && !JS_IsUndefined(argv[1])) {
    if (obj_to_sockaddr(ctx, argv[1], &address) < 0) return JS_EXCEPTION;
    to = reinterpret_cast<const sockaddr*>(&address);
  }
  if (refused_as_closing(ctx, *s)) return JS_EXCEPTION;
  size_t size = std::min<size_t>(data.size(), largest_array_buffer);
  uv_buf_t all = uv_buf_init(const_cast<char*>(reinterpret_cast<const char*>(data.data())), unsigned(size));
  int sent = uv_udp_try_send(&s->handle.udp, &all, 1, to);
  // An empty datagram that was sent gives 0 == 0 and resolves here too.
  if (sent >= 0 && size_t(sent) == size) return new_resolved_promise(ctx, 0, nullptr);
  // A negative result such as UV_EAGAIN counts as nothing sent, so the whole datagram goes into
  // the request.
  size_t done = sent > 0 ? size_t(sent) : 0;
  return start_request(ctx, uv_send_request::make(ctx, data.data() + done, size - done), [&](uv_send_request* r) {
    // libuv copies this uv_buf_t and the address but not the bytes it points to; those must stay
    // in the request until send_completed.
    uv_buf_t rest = r->buffer();
    return uv_udp_send(&r->req, &s->handle.udp, &rest, 1, to, send_completed);
  });
}

}  // namespace qjs::uv
