// The requests of the stream handles, each holding the promise it settles: a write or a UDP send
// (with the bytes that did not go out at once behind it in the same block), a connect and a
// shutdown. A request lives until its completion, which libuv reports before the handle's close;
// when its script context ended first, the completion only frees it.
#pragma once

#include <uv.h>

#include <cstddef>
#include <cstdint>

#include "quickjs.h"
#include "xdomjs/uv/pending_operation.h"
#include "xdomjs/uv/promise_record.h"
#include "xdomjs/uv/sys_errors.h"

namespace qjs {

// One request of libuv's kind Req with its promise.
template <class Req>
class uv_stream_request : public uv::pending_operation {
public:
  Req req{};
  uv::promise_record promise;

  static uv_stream_request* of(Req* r) { return static_cast<uv_stream_request*>(r->data); }
  // The promise for the caller (the exception marker when it cannot be made).
  JSValue make_promise(JSContext* ctx) { return uv::init_promise(ctx, promise); }
  // Settles the promise (resolved with undefined, or rejected with the system error of a negative
  // status) and frees the request.
  void complete(int status);
  // Frees a request that libuv never took, with its promise.
  void discard(JSContext* ctx) {
    uv::free_promise_rt(JS_GetRuntime(ctx), promise);
    delete this;
  }

protected:
  explicit uv_stream_request(JSContext* ctx) : pending_operation(ctx) { req.data = this; }
  ~uv_stream_request() override = default;
  void free_script_values(JSRuntime* rt) override { uv::free_promise_rt(rt, promise); }
};

class uv_connect_request final : public uv_stream_request<uv_connect_t> {
public:
  explicit uv_connect_request(JSContext* ctx) : uv_stream_request(ctx) {}
};

class uv_shutdown_request final : public uv_stream_request<uv_shutdown_t> {
public:
  explicit uv_shutdown_request(JSContext* ctx) : uv_stream_request(ctx) {}
};

template <class Req>
class uv_bytes_request final : public uv_stream_request<Req> {
public:
  // A request with a copy of the bytes; null when there is no memory for it.
  static uv_bytes_request* make(JSContext* ctx, const uint8_t* bytes, size_t size);
  uv_buf_t buffer() { return uv_buf_init(reinterpret_cast<char*>(this + 1), unsigned(size_)); }

  // Freed as it was allocated: the block is larger than the class.
  static void operator delete(void* p) { ::operator delete(p); }

private:
  uv_bytes_request(JSContext* ctx, size_t size) : uv_stream_request<Req>(ctx), size_(size) {}
  size_t size_;
};

using uv_write_request = uv_bytes_request<uv_write_t>;
using uv_send_request = uv_bytes_request<uv_udp_send_t>;

// Starts the request (a new one, or null when there was no memory for it) with `start`, which
// answers libuv's code; the request's promise, or the exception marker with the request freed.
template <class Request, class Start>
JSValue start_request(JSContext* ctx, Request* r, Start start) {
  if (!r) return JS_ThrowOutOfMemory(ctx);
  JSValue promise = r->make_promise(ctx);
  if (JS_IsException(promise)) {
    r->discard(ctx);
    return promise;
  }
  if (int failure = start(r)) {
    r->discard(ctx);
    JS_FreeValue(ctx, promise);
    return uv::throw_errno(ctx, failure);
  }
  return promise;
}

// The completions that libuv calls.
void connect_completed(uv_connect_t* req, int status);
void shutdown_completed(uv_shutdown_t* req, int status);
void write_completed(uv_write_t* req, int status);
void send_completed(uv_udp_send_t* req, int status);

}  // namespace qjs
