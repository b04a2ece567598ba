// Making a TLS context ready: the random generator, the trust anchors, the client
// configuration (TLS 1.2 at least, Diffie-Hellman groups of 2,048 bits at least, the peer
// always verified), the host name, and the TCP connect to the address the connection
// resolved. Set-up texts go to the debug output.
#include <mbedtls/error.h>

#include "external/uv-tls/bio_pair.h"
#include "external/uv-tls/tls_callbacks.h"
#include "external/uv-tls/trust_roots.h"
#include "tool/debug_output.h"

namespace tool::async {

namespace {

// Prepares one client connection for TLS in three calls that must come in order. init opens the
// TCP handle, seeds the generator and takes the shared trust chain; prepare builds the
// configuration, binds it to the session and puts a BIO pair between mbedTLS and the socket;
// connect starts the TCP connect. The configuration keeps bare pointers to the chain and the
// generator, so both must live as long as it does.
const unsigned char personalisation[4] = {'v', 'u', 't', 'l'};
constexpr unsigned min_dh_bits = 2048;

}  // namespace

tls_stream::tls_stream() {
  mbedtls_ssl_init(&ssl_);
  mbedtls_ssl_config_init(&config_);
  mbedtls_entropy_init(&entropy_);
  mbedtls_ctr_drbg_init(&random_);
}

tls_stream::~tls_stream() {
  bio_free(a_);
  bio_free(b_);
  mbedtls_ssl_free(&ssl_);
  mbedtls_ssl_config_free(&config_);
  // The generator goes before the entropy context because it holds a pointer to it. anchors_ is
  // released only after this body, so the chain outlives the configuration that points at it.
  mbedtls_ctr_drbg_free(&random_);
  mbedtls_entropy_free(&entropy_);
}

int tls_stream::init(uv_loop_t* loop, void* user) {
  user_ = user;
  // AF_UNSPEC creates no socket yet; the address given to connect decides the family.
  int r = uv_tcp_init_ex(loop, &tcp_, AF_UNSPEC);
  if (r < 0) return r;
  tcp_open_ = true;
  tcp_.data = user;

  debug_printf(0, 0, "\n  . Seeding the random number generator...\n");
  r = mbedtls_ctr_drbg_seed(&random_, mbedtls_entropy_func, &entropy_, personalisation, sizeof personalisation);
  // A failed seed doesn't fail init: anchors_ stays null, and prepare then falls back to an empty
  // chain.
  if (r != 0) {
    debug_printf(0, 0, " failed\n  ! mbedtls_ctr_drbg_seed returned %d\n", r);
  } else {
    debug_printf(0, 0, " ok\n");
    debug_printf(0, 0, "  . Loading the CA root certificate ...\n");
    anchors_ = current_trust_anchors();
    // Only a negative result is an error; it is negated to print as hex, so -8576 shows as
    // -0x2180.
    if (anchors_->builtin_result < 0)
      debug_printf(0, 0, " failed\n  !  mbedtls_x509_crt_parse returned -0x%x\n\n", unsigned(-anchors_->builtin_result));
    else
      debug_printf(0, 0, " ok (%d skipped)\n", anchors_->builtin_result);
  }
  on_handshake_ = nullptr;
  on_read_ = nullptr;
  on_close_ = nullptr;
  state_ = not_started;
  return 0;
}

int tls_stream::prepare(const char* host) {
  debug_printf(0, 0, "  . Setting up the SSL/TLS structure...\n");
  // The defaults come first, since they would overwrite the stricter settings below.
  int r = mbedtls_ssl_config_defaults(&config_, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                      MBEDTLS_SSL_PRESET_DEFAULT);
  if (r != 0) {
    debug_printf(0, 0, " failed\n  ! mbedtls_ssl_config_defaults returned %d\n\n", r);
    return r;
  }
  // TLS versions count on from SSL 3.0, so 3.1 is TLS 1.0 and 3.3 is TLS 1.2.
  mbedtls_ssl_conf_min_version(&config_, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
  mbedtls_ssl_conf_dhm_min_bitlen(&config_, min_dh_bits);
  mbedtls_ssl_conf_authmode(&config_, MBEDTLS_SSL_VERIFY_REQUIRED);
  // Without anchors (the generator failed) every chain fails verification.
  static mbedtls_x509_crt none;
  mbedtls_x509_crt* chain = anchors_ ? const_cast<mbedtls_x509_crt*>(&anchors_->chain) : &none;
  mbedtls_ssl_conf_ca_chain(&config_, chain, nullptr);  // verification only reads it
  mbedtls_ssl_conf_rng(&config_, mbedtls_ctr_drbg_random, &random_);
  debug_printf(0, 0, " ok\n");

  r = mbedtls_ssl_setup(&ssl_, &config_);
  if (r != 0) {
    debug_printf(0, 0, " failed\n  ! mbedtls_ssl_setup returned %d\n", r);
    return r;
  }
  a_ = bio_make_ring();
  b_ = bio_make_ring();
  if (bio_pair(a_, b_) != 0) return MBEDTLS_ERR_SSL_ALLOC_FAILED;
  mbedtls_ssl_set_bio(&ssl_, a_, bio_send, bio_receive, nullptr);

  // mbedTLS copies the name, so host need not outlive this call.
  r = mbedtls_ssl_set_hostname(&ssl_, host);
  if (r != 0) {
    debug_printf(0, 0, " failed\n  ! mbedtls_ssl_set_hostname returned %d\n\n", r);
    return r;
  }
  return 0;
}

int tls_stream::connect(const sockaddr* address, handshake_callback on_handshake) {
  on_handshake_ = on_handshake;
  // The request carries the stream itself, whereas tcp_.data carries the user pointer.
  connect_request_.data = this;
  return uv_tcp_connect(&connect_request_, &tcp_, address, &callbacks::connected);
}

}  // namespace tool::async
