// A TLS server on the loopback address for the tests, written with mbedTLS over a blocking
// socket on a thread of its own. Its output is buffered and sent when it next reads or
// flushes, so that the end of the handshake and the first data it writes leave together.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "external/uv-tls/test_certificates.h"

namespace tool::async::testing {

class socket_server;

struct tls_server_options {
  const identity* id = nullptr;  // default: the trusted "localhost"
  int max_minor_version = 3;     // 3 is TLS 1.2
  // When set, only DHE-RSA suites are offered, over this prime (big-endian) with generator 2.
  const unsigned char* dh_prime = nullptr;
  size_t dh_prime_length = 0;
  bool ipv6 = false;
};

class tls_session {
public:
  virtual ~tls_session() = default;
  virtual bool write(const std::string& text) = 0;  // buffered until flush or the next read
  virtual void flush() = 0;
  virtual std::string read(size_t n) = 0;           // up to n bytes; fewer at the end
  virtual void close_notify() = 0;
};

class tls_server {
public:
  tls_server(tls_server_options options, std::function<void(tls_session&)> script);
  ~tls_server();

  int port() const;
  bool accepted() const;
  // The server's handshake result once it is known: 0 or a negative mbedTLS code.
  int handshake_result() const { return handshake_.load(); }

private:
  std::atomic<int> handshake_{1};
  std::unique_ptr<socket_server> socket_;
};

}  // namespace tool::async::testing
