// An mbedTLS client connection over a libuv TCP handle. mbedTLS never touches the socket:
// it talks to a BIO pair, and the wrapper moves bytes between the pair and libuv. The
// wrapper does the handshake (the peer's chain and host name are always verified), decrypts
// what arrives for its connection and encrypts what the connection writes.
#pragma once

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <uv.h>

#include <cstdint>
#include <memory>

#include "tool/containers/array.h"

namespace tool::async {

struct bio;
struct trust_anchors;

class tls_stream {
public:
  // The callbacks get the user pointer given to init (the connection).
  using handshake_callback = void (*)(void* user, int status);  // 0, or a negative code
  // A byte count with the decrypted bytes, or a negative libuv or mbedTLS code.
  using read_callback = void (*)(void* user, long count, const uint8_t* data);
  using close_callback = void (*)(void* user);

  enum handshake_code { not_started = 0, in_progress = 1, done = 2, closed = 4 };

  static constexpr size_t max_host_length = 255;

  tls_stream();
  ~tls_stream();
  tls_stream(const tls_stream&) = delete;
  tls_stream& operator=(const tls_stream&) = delete;

  // Initialises the TCP handle on the loop, seeds the random generator and takes the trust
  // anchors. 0, or libuv's error when the handle could not be initialised.
  int init(uv_loop_t* loop, void* user);
  // Sets TLS up for host (the name checked and sent); 0 or a negative code. The connection
  // then resolves the host and calls connect with the address.
  int prepare(const char* host);
  // Starts the TCP connect; the outcome of connect and handshake reaches on_handshake once.
  // 0, or a negative code.
  int connect(const sockaddr* address, handshake_callback on_handshake);
  // Appends to cipher the TLS records carrying plain. 0, or a negative mbedTLS code.
  int encrypt(bytes plain, array<uint8_t>& cipher);
  // Decrypted data goes to this callback from now on.
  void set_read_callback(read_callback on_read) { on_read_ = on_read; }
  // Drops the BIOs, delivers nothing more, and closes the handle; on_close follows.
  void close(close_callback on_close);

  uv_stream_t* stream() { return reinterpret_cast<uv_stream_t*>(&tcp_); }
  int get_handshake_state() const { return state_; }

private:
  struct callbacks;  // the libuv callbacks
  friend struct callbacks;

  int handshake_step();
  void report_handshake(int status);
  void received(long count, const uint8_t* data);
  void decrypt_available();
  void flush();
  size_t drain(array<uint8_t>& out);

  uv_tcp_t tcp_{};
  uv_connect_t connect_request_{};
  bool tcp_open_ = false;
  void* user_ = nullptr;
  handshake_callback on_handshake_ = nullptr;
  read_callback on_read_ = nullptr;
  close_callback on_close_ = nullptr;
  int state_ = not_started;

  mbedtls_ssl_context ssl_;
  mbedtls_ssl_config config_;
  std::shared_ptr<const trust_anchors> anchors_;  // shared by every connection, only read
  mbedtls_entropy_context entropy_;
  mbedtls_ctr_drbg_context random_;
  bio* a_ = nullptr;  // mbedTLS's side
  bio* b_ = nullptr;  // the socket's side

  array<uint8_t> socket_buffer_;  // what libuv reads into
  array<uint8_t> plain_buffer_;   // what mbedTLS decrypts into
};

}  // namespace tool::async
