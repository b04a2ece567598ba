// Records in and out once connected: received bytes are fed to the pair and decrypted for
// the connection; written bytes are encrypted into a buffer the connection sends; closing
// drops the pair so that nothing more is delivered.
#include "external/uv-tls/bio_pair.h"
#include "external/uv-tls/tls_callbacks.h"

namespace tool::async {

namespace {

constexpr size_t plain_block = 16384;  // the largest record's content

bool wants_more(int r) { return r == MBEDTLS_ERR_SSL_WANT_READ || r == MBEDTLS_ERR_SSL_WANT_WRITE; }

}  // namespace

void tls_stream::callbacks::allocate(uv_handle_t* h, size_t suggested, uv_buf_t* buffer) {
  tls_stream* t = owner(h);
  t->socket_buffer_.resize(suggested);
  *buffer = uv_buf_init(reinterpret_cast<char*>(t->socket_buffer_.data()), unsigned(t->socket_buffer_.length()));
}

void tls_stream::callbacks::read(uv_stream_t* s, ssize_t count, const uv_buf_t* buffer) {
  tls_stream* t = owner(reinterpret_cast<uv_handle_t*>(s));
  t->received(long(count), reinterpret_cast<const uint8_t*>(buffer->base));
  t->socket_buffer_.clear();
}

void tls_stream::received(long count, const uint8_t* data) {
  if (state_ == closed) return;
  if (count <= 0) {
    // A stream that ends or breaks before the handshake is done fails the handshake.
    if (state_ != done) {
      if (count < 0) report_handshake(int(count));
    } else if (on_read_) {
      on_read_(user_, count, nullptr);
    }
    return;
  }
  if (bio_write(b_, bytes(data, size_t(count))) != count) {
    if (state_ == done && on_read_)
      on_read_(user_, MBEDTLS_ERR_SSL_BUFFER_TOO_SMALL, nullptr);
    else
      report_handshake(MBEDTLS_ERR_SSL_BUFFER_TOO_SMALL);
    return;
  }
  // Application data in the same block as the end of the handshake is delivered at once.
  if (state_ != done && handshake_step() != 1) return;
  decrypt_available();
}

void tls_stream::decrypt_available() {
  if (plain_buffer_.length() < plain_block) plain_buffer_.resize(plain_block);
  while (state_ == done && on_read_) {
    int r = mbedtls_ssl_read(&ssl_, plain_buffer_.data(), plain_buffer_.length());
    flush();
    if (wants_more(r) || r == 0) break;
    if (r == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) {
      on_read_(user_, UV_EOF, nullptr);  // the peer's orderly close is an end of stream
      break;
    }
    on_read_(user_, r, r > 0 ? plain_buffer_.data() : nullptr);
    if (r < 0) break;
  }
}

// mbedTLS takes at most one record per call; when the ring fills it answers WANT_WRITE, and
// the ring is drained into the output before going on.
int tls_stream::encrypt(bytes plain, array<uint8_t>& cipher) {
  if (state_ != done) return MBEDTLS_ERR_SSL_BAD_INPUT_DATA;
  size_t taken = 0;
  while (taken < plain.length) {
    int r = mbedtls_ssl_write(&ssl_, plain.start + taken, plain.length - taken);
    if (r > 0) {
      taken += size_t(r);
      continue;
    }
    if (r == MBEDTLS_ERR_SSL_WANT_WRITE && drain(cipher) > 0) continue;
    return r < 0 ? r : MBEDTLS_ERR_SSL_INTERNAL_ERROR;
  }
  drain(cipher);
  return 0;
}

void tls_stream::close(close_callback on_close) {
  on_close_ = on_close;
  bio_free(a_);
  bio_free(b_);
  a_ = b_ = nullptr;
  state_ = closed;
  if (tcp_open_)
    uv_close(reinterpret_cast<uv_handle_t*>(&tcp_), &callbacks::handle_closed);
  else if (on_close_)
    on_close_(user_);
}

void tls_stream::callbacks::handle_closed(uv_handle_t* h) {
  tls_stream* t = owner(h);
  t->tcp_open_ = false;
  if (t->on_close_) t->on_close_(t->user_);
}

}  // namespace tool::async
