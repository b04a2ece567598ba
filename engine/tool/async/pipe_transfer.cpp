// The connection's data paths: reads handed up as they arrive, and writes kept one in
// flight with the rest queued in call order. A TLS write's records stay alive until libuv
// reports the write complete.
#include <utility>

#include "external/uv-tls/tls_stream.h"
#include "tool/async/pipe_io.h"

namespace tool::async {

void pipe_connection::io::allocate(uv_handle_t* h, size_t suggested, uv_buf_t* buffer) {
  array<uint8_t>& b = owner(h->data)->read_buffer_;
  b.resize(suggested);
  *buffer = uv_buf_init(reinterpret_cast<char*>(b.data()), unsigned(b.length()));
}

void pipe_connection::io::read(uv_stream_t* s, ssize_t count, const uv_buf_t* buffer) {
  pipe_connection* c = owner(s->data);
  c->deliver(long(count), reinterpret_cast<const uint8_t*>(buffer->base));
  c->read_buffer_.clear();
}

void pipe_connection::io::tls_read(void* user, long count, const uint8_t* data) { owner(user)->deliver(count, data); }

void pipe_connection::deliver(long count, const uint8_t* data) {
  if (state_ != connected) return;
  if (count == UV_EOF) {
    close();  // the peer's end of stream is not an error
    return;
  }
  if (count < 0) {
    fail(int(count));
    return;
  }
  on_data(bytes(data, size_t(count)));
}

size_t pipe_connection::write(bytes data) {
  if (state_ != connected || data.length == 0) return 0;
  if (!in_flight_.is_empty()) return write(array<uint8_t>(data));
  in_flight_.assign(data);  // into the buffer of the last write
  return start_write();
}

size_t pipe_connection::write(array<uint8_t>&& data) {
  size_t length = data.length();
  if (state_ != connected || length == 0) return 0;
  if (!in_flight_.is_empty()) {
    pending_.push(std::move(data));
    return length;
  }
  // The caller gets the emptied buffer of the last write back, to fill again.
  std::swap(in_flight_, data);
  return start_write();
}

size_t pipe_connection::start_write() {
  uv_stream_t* stream = reinterpret_cast<uv_stream_t*>(&io_->tcp);
  array<uint8_t>* out = &in_flight_;
  if (kind_ == tls) {
    stream = tls_->stream();
    out = &in_flight_cipher_;
    if (int r = tls_->encrypt(in_flight_, in_flight_cipher_); r < 0) {
      in_flight_.clear();
      in_flight_cipher_.clear();
      fail(r);
      return 0;
    }
  }
  uv_buf_t buffer = uv_buf_init(reinterpret_cast<char*>(out->data()), unsigned(out->length()));
  if (int r = uv_write(&io_->write_request, stream, &buffer, 1, &io::write_done); r < 0) {
    in_flight_.clear();
    in_flight_cipher_.clear();
    fail(r);
    return 0;
  }
  return in_flight_.length();
}

void pipe_connection::io::write_done(uv_write_t* request, int status) { owner(request->data)->finish_write(status); }

void pipe_connection::finish_write(int status) {
  if (status < 0) {
    in_flight_.clear();
    in_flight_cipher_.clear();
    if (state_ == connected) fail(status);  // a write cancelled by our own close is no error
    return;
  }
  on_written();
  in_flight_.clear();
  in_flight_cipher_.clear();
  if (state_ != connected || pending_.is_empty()) return;
  in_flight_ = std::move(pending_[0]);
  pending_.remove(0);
  start_write();
}

}  // namespace tool::async
