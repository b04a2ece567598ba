#include "pipe_server.h"

#include <utility>

namespace inspect {
namespace {

void free_pipe(uv_handle_t* h) { delete reinterpret_cast<uv_pipe_t*>(h); }

}  // namespace

pipe_server::pipe_server(uv_loop_t* loop, events e) : loop_(loop), events_(std::move(e)) {}

int pipe_server::listen(const char* name) {
  uv_pipe_init(loop_, &server_, 0);
  server_.data = this;
  open_ = true;
  if (int failure = uv_pipe_bind(&server_, name)) return failure;
  return uv_listen(reinterpret_cast<uv_stream_t*>(&server_), 4, [](uv_stream_t* s, int status) {
    if (status == 0) static_cast<pipe_server*>(s->data)->accept();
  });
}

void pipe_server::accept() {
  auto* client = new uv_pipe_t;
  uv_pipe_init(loop_, client, 0);
  client->data = this;
  if (uv_accept(reinterpret_cast<uv_stream_t*>(&server_), reinterpret_cast<uv_stream_t*>(client)) != 0 || client_) {
    uv_close(reinterpret_cast<uv_handle_t*>(client), free_pipe);
    return;
  }
  client_ = client;
  if (events_.connected) events_.connected();
  uv_read_start(
      reinterpret_cast<uv_stream_t*>(client_),
      [](uv_handle_t* h, size_t, uv_buf_t* buf) {
        auto* self = static_cast<pipe_server*>(h->data);
        *buf = uv_buf_init(self->read_buffer_, sizeof self->read_buffer_);
      },
      [](uv_stream_t* s, ssize_t n, const uv_buf_t* buf) {
        auto* self = static_cast<pipe_server*>(s->data);
        if (n < 0) return self->drop_client();
        if (self->events_.received) self->events_.received(buf->base, size_t(n));
      });
}

void pipe_server::write(const std::string& bytes) {
  if (!client_ || bytes.empty()) return;
  auto* req = new uv_write_t;
  auto* copy = new std::string(bytes);
  req->data = copy;
  uv_buf_t buf = uv_buf_init(copy->data(), unsigned(copy->size()));
  uv_write(req, reinterpret_cast<uv_stream_t*>(client_), &buf, 1, [](uv_write_t* r, int) {
    delete static_cast<std::string*>(r->data);
    delete r;
  });
}

void pipe_server::drop_client() {
  if (!client_) return;
  uv_close(reinterpret_cast<uv_handle_t*>(client_), free_pipe);
  client_ = nullptr;
  if (events_.closed) events_.closed();
}

void pipe_server::stop_listening() {
  if (std::exchange(open_, false)) uv_close(reinterpret_cast<uv_handle_t*>(&server_), nullptr);
}

void pipe_server::close() {
  drop_client();
  stop_listening();
}

}  // namespace inspect
