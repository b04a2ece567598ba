/*
 * Ends the requests that libuv has taken: each completion finds its record through the request's
 * data pointer, and complete settles the promise and frees the record, which must not be touched
 * afterwards.
 */
#include "xdomjs/uv/xuv-streams/stream_requests.h"

#include <cstring>
#include <new>

#include "xdomjs/uv/sys_errors.h"

namespace qjs {

template <class Req>
void uv_stream_request<Req>::complete(int status) {
  if (JSContext* ctx = engine_context(); ctx && !JS_IsUndefined(promise.promise))
    uv::settle_promise(ctx, promise, status < 0, status < 0 ? uv::new_error(ctx, status) : JS_UNDEFINED);
  delete this;
}

// The template bodies stand in this file alone, so each kind used elsewhere needs its
// instantiation here.
template class uv_stream_request<uv_connect_t>;
template class uv_stream_request<uv_shutdown_t>;
template class uv_stream_request<uv_write_t>;
template class uv_stream_request<uv_udp_send_t>;

template <class Req>
uv_bytes_request<Req>* uv_bytes_request<Req>::make(JSContext* ctx, const uint8_t* bytes, size_t size) {
  // One block holds the record and, from r + 1, the bytes, so the class's own operator delete
  // frees both at once.
  void* block = ::operator new(sizeof(uv_bytes_request) + size, std::nothrow);
  if (!block) return nullptr;
  auto* r = new (block) uv_bytes_request(ctx, size);
  std::memcpy(reinterpret_cast<uint8_t*>(r + 1), bytes, size);
  return r;
}

template class uv_bytes_request<uv_write_t>;
template class uv_bytes_request<uv_udp_send_t>;

void connect_completed(uv_connect_t* req, int status) { uv_connect_request::of(req)->complete(status); }
void shutdown_completed(uv_shutdown_t* req, int status) { uv_shutdown_request::of(req)->complete(status); }
void write_completed(uv_write_t* req, int status) { uv_write_request::of(req)->complete(status); }
void send_completed(uv_udp_send_t* req, int status) { uv_send_request::of(req)->complete(status); }

}  // namespace qjs
