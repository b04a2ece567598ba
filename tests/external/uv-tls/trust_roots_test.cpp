// The trust anchors: the built-in roots, Debian's bundle (read once per process) and the test
// roots, parsed into one chain that is made again only when the test roots change.
#include "external/uv-tls/trust_roots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "external/uv-tls/test_certificates.h"

namespace tool::async {
namespace {

// The first certificate of a PEM bundle, parsed on its own.
struct first_certificate {
  // Cuts the bundle right after its first END line, since parsing the whole would also append the
  // later certificates to crt. sizeof counts the array's closing zero, hence the - 1.
  explicit first_certificate(bytes pem) {
    mbedtls_x509_crt_init(&crt);
    std::string text(reinterpret_cast<const char*>(pem.start), pem.length);
    const char end_line[] = "-----END CERTIFICATE-----";
    text = text.substr(0, text.find(end_line) + sizeof end_line - 1);
    parsed = mbedtls_x509_crt_parse(&crt, reinterpret_cast<const unsigned char*>(text.c_str()), text.size() + 1);
  }
  ~first_certificate() { mbedtls_x509_crt_free(&crt); }
  mbedtls_x509_crt crt;
  int parsed;
};

bool holds(const trust_anchors& anchors, const mbedtls_x509_crt& wanted) {
  // Compares the DER bytes, so the same certificate matches wherever it stands in the chain and
  // whichever PEM text it came from.
  for (const mbedtls_x509_crt* c = &anchors.chain; c; c = c->next)
    if (c->raw.len == wanted.raw.len && std::memcmp(c->raw.p, wanted.raw.p, c->raw.len) == 0) return true;
  return false;
}

size_t length_of(const trust_anchors& anchors) {
  size_t n = 0;
  // The chain's head is part of the struct and exists even if nothing was parsed; its empty raw
  // then gives a count of 0.
  for (const mbedtls_x509_crt* c = &anchors.chain; c && c->raw.len; c = c->next) ++n;
  return n;
}

TEST(TrustRoots, DebiansBundleJoinsTheBuiltInRoots) {
  bytes system = system_root_certificates();
  ASSERT_GT(system.length, 10000u) << "ca-certificates is installed";
  EXPECT_EQ(system_root_certificates().start, system.start) << "read once";

  auto anchors = current_trust_anchors();
  EXPECT_EQ(anchors->builtin_result, 0);
  EXPECT_EQ(current_trust_anchors(), anchors) << "parsed once";
  first_certificate from_system(system), from_builtin(builtin_root_certificates());
  ASSERT_EQ(from_system.parsed, 0);
  ASSERT_EQ(from_builtin.parsed, 0);
  EXPECT_TRUE(holds(*anchors, from_system.crt));
  EXPECT_TRUE(holds(*anchors, from_builtin.crt));
  EXPECT_GT(length_of(*anchors), 100u);

  const std::string& ca = testing::certificates().ca;
  set_test_root_certificates(chars(ca.c_str(), ca.size()));
  auto with_test = current_trust_anchors();
  EXPECT_NE(with_test, anchors);
  first_certificate test_ca(bytes(reinterpret_cast<const uint8_t*>(ca.c_str()), ca.size() + 1));
  EXPECT_TRUE(holds(*with_test, test_ca.crt));
  // anchors still holds the chain made before the test CA was set, so the new one has to be a
  // separate object, not an extension of it.
  EXPECT_FALSE(holds(*anchors, test_ca.crt)) << "connections made before keep their chain";
  // Also leaves the process without a test root for the tests that follow.
  set_test_root_certificates(chars());
  EXPECT_FALSE(holds(*current_trust_anchors(), test_ca.crt));
}

}  // namespace
}  // namespace tool::async
