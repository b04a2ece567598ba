/*
 * Generates key pairs and signs X.509 certificates with mbedTLS in memory, so the tests need no
 * certificate files. The first call of certificates() runs make(), which creates two CA keys and
 * has one maker issue the server certificates from them; later calls return the same object. Only
 * the first CA gets a certificate of its own, so a client has nothing to load that would vouch for
 * the second. A failing mbedTLS call throws, and the next call of certificates() then starts
 * again.
 */
#include "external/uv-tls/test_certificates.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <mbedtls/x509_crt.h>

#include <stdexcept>

namespace tool::async::testing {

namespace {

struct validity {
  const char* from = "20200101000000";
  const char* to = "20491231235959";
};

class maker {
public:
  maker() {
    mbedtls_entropy_init(&entropy_);
    mbedtls_ctr_drbg_init(&random_);
    check(mbedtls_ctr_drbg_seed(&random_, mbedtls_entropy_func, &entropy_, nullptr, 0));
  }
  ~maker() {
    // The generator keeps a pointer to the entropy context for reseeding, so it goes first.
    mbedtls_ctr_drbg_free(&random_);
    mbedtls_entropy_free(&entropy_);
  }

  struct key {
    key() { mbedtls_pk_init(&pk); }
    ~key() { mbedtls_pk_free(&pk); }
    mbedtls_pk_context pk;
  };

  void make_ec(key& k) {
    check(mbedtls_pk_setup(&k.pk, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)));
    check(mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(k.pk), mbedtls_ctr_drbg_random, &random_));
  }
  void make_rsa(key& k) {
    check(mbedtls_pk_setup(&k.pk, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA)));
    check(mbedtls_rsa_gen_key(mbedtls_pk_rsa(k.pk), mbedtls_ctr_drbg_random, &random_, 2048, 65537));
  }

  std::string key_pem(key& k) {
    // The PEM writer ends its text with a zero, which the conversion to a string relies on, and
    // reports an error through check if 4096 bytes are too few.
    unsigned char out[4096];
    check(mbedtls_pk_write_key_pem(&k.pk, out, sizeof out));
    return reinterpret_cast<char*>(out);
  }

  std::string issue(key& subject, const char* subject_name, key& issuer, const char* issuer_name, bool ca,
                    validity dates = {}) {
    mbedtls_x509write_cert c;
    mbedtls_x509write_crt_init(&c);
    mbedtls_mpi serial;
    mbedtls_mpi_init(&serial);
    // Counts up from 1 across both CAs, so no two certificates of one maker share a serial number.
    check(mbedtls_mpi_lset(&serial, ++serial_));
    mbedtls_x509write_crt_set_version(&c, MBEDTLS_X509_CRT_VERSION_3);
    mbedtls_x509write_crt_set_md_alg(&c, MBEDTLS_MD_SHA256);
    mbedtls_x509write_crt_set_subject_key(&c, &subject.pk);
    mbedtls_x509write_crt_set_issuer_key(&c, &issuer.pk);
    check(mbedtls_x509write_crt_set_subject_name(&c, subject_name));
    check(mbedtls_x509write_crt_set_issuer_name(&c, issuer_name));
    check(mbedtls_x509write_crt_set_serial(&c, &serial));
    check(mbedtls_x509write_crt_set_validity(&c, dates.from, dates.to));
    // The -1 leaves the length of the chain below a CA unlimited.
    check(mbedtls_x509write_crt_set_basic_constraints(&c, ca, -1));
    if (ca) check(mbedtls_x509write_crt_set_key_usage(&c, MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN));
    unsigned char out[4096];
    check(mbedtls_x509write_crt_pem(&c, out, sizeof out, mbedtls_ctr_drbg_random, &random_));
    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&c);
    return reinterpret_cast<char*>(out);
  }

  // The key pair is new for each call and freed on return; only its PEM text lives on. The issuer
  // name has to equal the CA's subject name, as a verifier looks for the parent by name before it
  // checks the signature.
  identity server(key& issuer, const char* issuer_name, const char* name, bool rsa, validity dates = {}) {
    key k;
    rsa ? make_rsa(k) : make_ec(k);
    std::string subject = std::string("CN=") + name;
    return {issue(k, subject.c_str(), issuer, issuer_name, false, dates), key_pem(k)};
  }

private:
  static void check(int r) {
    if (r != 0) throw std::runtime_error("making test certificates failed: " + std::to_string(r));
  }

  mbedtls_entropy_context entropy_;
  mbedtls_ctr_drbg_context random_;
  int serial_ = 0;
};

test_certificates make() {
  maker m;
  maker::key ca, rogue;
  m.make_ec(ca);
  m.make_ec(rogue);
  const char* ca_name = "CN=Velko Test CA";
  const char* rogue_name = "CN=Untrusted Test CA";
  test_certificates t;
  t.ca = m.issue(ca, ca_name, ca, ca_name, true);
  t.localhost = m.server(ca, ca_name, "localhost", false);
  t.localhost_rsa = m.server(ca, ca_name, "localhost", true);
  t.other_name = m.server(ca, ca_name, "other.test", false);
  t.untrusted = m.server(rogue, rogue_name, "localhost", false);
  t.untrusted_expired = m.server(rogue, rogue_name, "localhost", false, {"20010101000000", "20011231235959"});
  t.untrusted_other_name = m.server(rogue, rogue_name, "other.test", false);
  return t;
}

}  // namespace

const test_certificates& certificates() {
  static const test_certificates made = make();
  return made;
}

}  // namespace tool::async::testing
