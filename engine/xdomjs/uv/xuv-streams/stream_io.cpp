// Reading, writing, shutting down and closing. A read starts reading and the first arrival stops
// it again, so that an unread stream leaves its bytes with the system and its writer waits; the
// arrival's buffer, of the size asked (at most the largest ArrayBuffer), becomes the script's
// ArrayBuffer without a copy. A write first tries to write at once and copies only what did not
// go out.
#include <algorithm>
#include <cstdlib>

#include "xdomjs/uv/array_buffers.h"
#include "xdomjs/uv/script_bytes.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"
#include "xdomjs/uv/xuv-streams/stream_requests.h"

namespace qjs::uv {
namespace {

constexpr uint64_t default_read_size = 65536;

uv_stream* stream_this(JSContext* ctx, JSValueConst self, int kind) {
  return stream_of(ctx, self, stream_kind(kind));
}

// Ignores the size libuv suggests and allocates what stream_read stored in read_size, since this
// callback sees only the handle. read(0) gets no block and so ends in UV_ENOBUFS.
void allocate_read(uv_handle_t* h, size_t, uv_buf_t* buf) {
  size_t size = size_t(uv_stream::of(h)->read_size);
  char* block = size ? static_cast<char*>(std::malloc(size)) : nullptr;
  // without a block libuv answers the read with UV_ENOBUFS
  *buf = uv_buf_init(block, block ? unsigned(size) : 0);
}

void read_arrived(uv_stream_t* h, ssize_t count, const uv_buf_t* buf) {
  // One arrival answers one read; without the stop, further data would arrive with no promise to
  // take it.
  uv_read_stop(h);
  uv_stream* s = uv_stream::of(reinterpret_cast<uv_handle_t*>(h));
  JSContext* ctx = s->engine_context();
  // The block belongs to this callback, which frees it when nobody waits for it or no bytes came.
  // free ignores the null base of a failed allocation.
  if (!ctx || JS_IsUndefined(s->read_promise.promise) || count < 0) std::free(buf->base);
  if (!ctx || JS_IsUndefined(s->read_promise.promise)) return;
  // UV_EOF is negative too, so it is tested before the errors: the end of the stream resolves with
  // undefined and does not reject.
  if (count == UV_EOF) return s->settle(ctx, s->read_promise, false, JS_UNDEFINED);
  if (count < 0) return s->settle(ctx, s->read_promise, true, new_error(ctx, int(count)));
  JSValue bytes = adopt_array_buffer(ctx, fitted_block(buf->base, size_t(count), buf->len), size_t(count));
  // No script is calling here, so the pending exception is taken and becomes the promise's
  // rejection.
  if (JS_IsException(bytes)) return s->settle(ctx, s->read_promise, true, JS_GetException(ctx));
  s->settle(ctx, s->read_promise, false, bytes);
}

}  // namespace

bool refused_as_closing(JSContext* ctx, const uv_stream& s) {
  if (!s.is_closing()) return false;
  throw_errno(ctx, UV_EINVAL);
  return true;
}

JSValue stream_close(JSContext* ctx, JSValueConst self, int, JSValueConst*, int kind) {
  uv_stream* s = stream_this(ctx, self, kind);
  if (!s) return JS_EXCEPTION;
  s->close();
  return JS_UNDEFINED;
}

JSValue stream_read(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind) {
  uv_stream* s = stream_this(ctx, self, kind);
  if (!s) return JS_EXCEPTION;
  // There is one slot for a pending read, and a second read would overwrite its promise.
  if (!JS_IsUndefined(s->read_promise.promise)) return throw_errno(ctx, UV_EBUSY);
  uint64_t size = default_read_size;
  if (argc > 0 && !JS_IsUndefined(argv[0]) && JS_ToIndex(ctx, &size, argv[0]) < 0) return JS_EXCEPTION;
  s->read_size = std::min<uint64_t>(size, largest_array_buffer);
  // read_size is set by now, as allocate_read needs it. The arrival is reported from the loop,
  // after this call, so the promise can be made second.
  if (int failure = uv_read_start(s->stream(), allocate_read, read_arrived)) return throw_errno(ctx, failure);
  JSValue promise = s->start_pending(ctx, self, s->read_promise);
  if (JS_IsException(promise)) uv_read_stop(s->stream());
  return promise;
}

JSValue stream_write(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind) {
  uv_stream* s = stream_this(ctx, self, kind);
  if (!s) return JS_EXCEPTION;
  script_bytes data(ctx, argc > 0 ? argv[0] : JS_UNDEFINED);
  if (!data.ok()) return JS_EXCEPTION;
  size_t size = std::min<size_t>(data.size(), largest_array_buffer);
  uv_buf_t all = uv_buf_init(const_cast<char*>(reinterpret_cast<const char*>(data.data())), unsigned(size));
  int written = uv_try_write(s->stream(), &all, 1);
  if (written >= 0 && size_t(written) == size) return new_resolved_promise(ctx, 0, nullptr);
  // A negative result, such as UV_EAGAIN, counts as nothing sent, and uv_write then tries again
  // and reports a lasting error. With 4 of 10 bytes written, the request copies the 6 from offset
  // 4.
  size_t sent = written > 0 ? size_t(written) : 0;
  return start_request(ctx, uv_write_request::make(ctx, data.data() + sent, size - sent), [&](uv_write_request* r) {
    // libuv copies the uv_buf_t but not its bytes, which stay in the request's block until the
    // completion.
    uv_buf_t rest = r->buffer();
    return uv_write(&r->req, s->stream(), &rest, 1, write_completed);
  });
}

JSValue stream_shutdown(JSContext* ctx, JSValueConst self, int, JSValueConst*, int kind) {
  uv_stream* s = stream_this(ctx, self, kind);
  if (!s) return JS_EXCEPTION;
  return start_request(ctx, new uv_shutdown_request(ctx), [&](uv_shutdown_request* r) {
    return uv_shutdown(&r->req, s->stream(), shutdown_completed);
  });
}

JSValue stream_fileno(JSContext* ctx, JSValueConst self, int, JSValueConst*, int kind) {
  uv_stream* s = stream_this(ctx, self, kind);
  if (!s) return JS_EXCEPTION;
  uv_os_fd_t fd = -1;
  // Fails with UV_EBADF for a handle that has no descriptor yet or is closing.
  if (int failure = uv_fileno(&s->handle.base, &fd)) return throw_errno(ctx, failure);
  return JS_NewInt32(ctx, fd);
}

}  // namespace qjs::uv
