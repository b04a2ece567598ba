/*
 * Plays the server's side of a TLS connection over a socket that socket_server hands to the
 * callback. The callback builds a session, completes the handshake, publishes its result in
 * handshake_, runs the test's script if that result is 0, and flushes. mbedTLS reaches the socket
 * through two functions: send only appends to out_, and receive flushes out_ before it blocks.
 * Outgoing records therefore pile up until the server needs input or flushes, which lets the last
 * handshake flight and early data leave together.
 */
#include "external/uv-tls/tls_test_server.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <sys/socket.h>

#include "tool/async/socket_server.h"

namespace tool::async::testing {

namespace {

class session final : public tls_session {
public:
  session(int fd, const tls_server_options& o) : fd_(fd) {
    mbedtls_ssl_init(&ssl_);
    mbedtls_ssl_config_init(&config_);
    mbedtls_x509_crt_init(&certificate_);
    mbedtls_pk_init(&key_);
    mbedtls_entropy_init(&entropy_);
    mbedtls_ctr_drbg_init(&random_);
    const identity& id = o.id ? *o.id : certificates().localhost;
    mbedtls_ctr_drbg_seed(&random_, mbedtls_entropy_func, &entropy_, nullptr, 0);
    // mbedTLS takes the input as PEM only if the length counts the terminating zero, hence the + 1
    // here and for the key.
    mbedtls_x509_crt_parse(&certificate_, reinterpret_cast<const unsigned char*>(id.certificate.c_str()),
                           id.certificate.size() + 1);
    mbedtls_pk_parse_key(&key_, reinterpret_cast<const unsigned char*>(id.key.c_str()), id.key.size() + 1, nullptr, 0);
    mbedtls_ssl_config_defaults(&config_, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                MBEDTLS_SSL_PRESET_DEFAULT);
    mbedtls_ssl_conf_rng(&config_, mbedtls_ctr_drbg_random, &random_);
    mbedtls_ssl_conf_own_cert(&config_, &certificate_, &key_);
    // Minor version 1 is TLS 1.0, low enough that a maximum of 2 gives a working server that goes
    // no higher than TLS 1.1.
    mbedtls_ssl_conf_min_version(&config_, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_1);
    mbedtls_ssl_conf_max_version(&config_, MBEDTLS_SSL_MAJOR_VERSION_3, o.max_minor_version);
    if (o.dh_prime) {
      // The configuration stores the pointer to this zero-terminated list, not a copy, so the list
      // is static. The suite signs with RSA, so a caller that sets dh_prime also has to pick an
      // RSA identity.
      static const int dhe_only[] = {MBEDTLS_TLS_DHE_RSA_WITH_AES_128_GCM_SHA256, 0};
      static const unsigned char generator[] = {2};
      mbedtls_ssl_conf_ciphersuites(&config_, dhe_only);
      mbedtls_ssl_conf_dh_param_bin(&config_, o.dh_prime, o.dh_prime_length, generator, sizeof generator);
    }
    mbedtls_ssl_setup(&ssl_, &config_);
    mbedtls_ssl_set_bio(&ssl_, this, &session::send, &session::receive, nullptr);
  }
  ~session() override {
    mbedtls_ssl_free(&ssl_);
    mbedtls_ssl_config_free(&config_);
    mbedtls_x509_crt_free(&certificate_);
    mbedtls_pk_free(&key_);
    mbedtls_ctr_drbg_free(&random_);
    mbedtls_entropy_free(&entropy_);
  }

  int handshake() {
    int r;
    do r = mbedtls_ssl_handshake(&ssl_);
    while (r == MBEDTLS_ERR_SSL_WANT_READ || r == MBEDTLS_ERR_SSL_WANT_WRITE);
    return r;
  }

  bool write(const std::string& text) override {
    // One call may take only part of the text: with a record limit of 16384, 40000 bytes go as
    // 16384, 16384 and 7232.
    for (size_t done = 0; done < text.size();) {
      int r = mbedtls_ssl_write(&ssl_, reinterpret_cast<const unsigned char*>(text.data()) + done, text.size() - done);
      if (r < 0) return false;
      done += size_t(r);
    }
    return true;
  }
  void flush() override {
    send_all(fd_, out_);
    out_.clear();
  }
  std::string read(size_t n) override {
    std::string text;
    unsigned char block[16384];
    while (text.size() < n) {
      int r = mbedtls_ssl_read(&ssl_, block, std::min(sizeof block, n - text.size()));
      if (r <= 0) break;
      text.append(reinterpret_cast<char*>(block), size_t(r));
    }
    return text;
  }
  void close_notify() override {
    mbedtls_ssl_close_notify(&ssl_);
    flush();
  }

private:
  static int send(void* self, const unsigned char* data, size_t length) {
    static_cast<session*>(self)->out_.append(reinterpret_cast<const char*>(data), length);
    return int(length);
  }
  static int receive(void* self, unsigned char* out, size_t length) {
    auto* s = static_cast<session*>(self);
    // Without this both ends would wait: the client for a handshake flight still in out_, the
    // server for the client's answer.
    s->flush();
    ssize_t n = ::recv(s->fd_, out, length, 0);
    return n >= 0 ? int(n) : MBEDTLS_ERR_SSL_INTERNAL_ERROR;  // 0 is the end of the stream
  }

  int fd_;
  std::string out_;
  mbedtls_ssl_context ssl_;
  mbedtls_ssl_config config_;
  mbedtls_x509_crt certificate_;
  mbedtls_pk_context key_;
  mbedtls_entropy_context entropy_;
  mbedtls_ctr_drbg_context random_;
};

}  // namespace

tls_server::tls_server(tls_server_options options, std::function<void(tls_session&)> script) {
  certificates();  // made here, not on the server's thread while the client waits
  socket_ = std::make_unique<socket_server>(
      [this, options, script = std::move(script)](int fd) {
        session s(fd, options);
        int r = s.handshake();
        handshake_ = r;
        if (r == 0 && script) script(s);
        // Needed after a failed handshake too, so that an alert left in out_ reaches the client;
        // with no script it sends the server's final handshake messages.
        s.flush();
      },
      options.ipv6);
}

tls_server::~tls_server() = default;

int tls_server::port() const { return socket_->port(); }

bool tls_server::accepted() const { return socket_->accepted(); }

}  // namespace tool::async::testing
