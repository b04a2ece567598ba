// The handshake: started once the TCP connect is done, continued by every block received
// until it completes; its outcome reaches the handshake callback once.
#include <mbedtls/x509.h>

#include <cstddef>

#include "external/uv-tls/bio_pair.h"
#include "external/uv-tls/tls_callbacks.h"
#include "tool/debug_output.h"

namespace tool::async {

tls_stream* tls_stream::callbacks::owner(uv_handle_t* h) {
  return reinterpret_cast<tls_stream*>(reinterpret_cast<char*>(h) - offsetof(tls_stream, tcp_));
}

void tls_stream::callbacks::connected(uv_connect_t* request, int status) {
  auto* t = static_cast<tls_stream*>(request->data);
  if (t->state_ == closed) return;  // closed while connecting: the connect was cancelled
  if (status < 0) {
    t->report_handshake(status);
    return;
  }
  if (t->handshake_step() < 0 || t->state_ == closed) return;
  int r = uv_read_start(t->stream(), &callbacks::allocate, &callbacks::read);
  if (r < 0) t->report_handshake(r);
}

void tls_stream::report_handshake(int status) {
  if (on_handshake_) on_handshake_(user_, status);
}

// 1 when the handshake is done, 0 while it waits for more bytes, a negative code on failure.
int tls_stream::handshake_step() {
  if (state_ == done) return 1;
  int r = mbedtls_ssl_handshake(&ssl_);
  state_ = in_progress;
  flush();
  if (r == MBEDTLS_ERR_SSL_WANT_READ || r == MBEDTLS_ERR_SSL_WANT_WRITE) return 0;
  if (r == 0) state_ = done;
  // A chain that does not verify fails the handshake already; either way its reasons are told.
  if (r == 0 || r == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED) {
    if (uint32_t flags = mbedtls_ssl_get_verify_result(&ssl_)) {
      char text[512];
      mbedtls_x509_crt_verify_info(text, sizeof text, "", flags);
      debug_printf(0, 0, " failed\n");
      debug_printf(0, 0, "%s\n", text);
      r = MBEDTLS_ERR_X509_CERT_VERIFY_FAILED;
    }
  }
  report_handshake(r);
  return r < 0 ? r : 1;
}

// Sends the ciphertext waiting in the pair, each flush as a write of its own that owns its
// bytes; libuv keeps the writes of one stream in order.
void tls_stream::flush() {
  struct raw_write {
    uv_write_t request;
    array<uint8_t> data;
  };
  if (!b_ || bio_pending(b_) == 0 || state_ == closed) return;
  auto* w = new raw_write();
  drain(w->data);
  uv_buf_t buffer = uv_buf_init(reinterpret_cast<char*>(w->data.data()), unsigned(w->data.length()));
  w->request.data = w;
  int r = uv_write(&w->request, stream(), &buffer, 1, [](uv_write_t* request, int) {
    delete static_cast<raw_write*>(request->data);
  });
  if (r < 0) delete w;  // the read side reports the broken stream
}

size_t tls_stream::drain(array<uint8_t>& out) {
  size_t n = bio_pending(b_);
  if (n == 0) return 0;
  size_t at = out.length();
  if (!out.resize(at + n)) return 0;
  bio_read(b_, out.data() + at, n);
  return n;
}

}  // namespace tool::async
