// The trust chain, built on first use from the built-in bundle, the system bundle and the
// test roots, and rebuilt only when the test roots change.
#include "external/uv-tls/trust_roots.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace tool::async {

namespace {

const char builtin_pem[] =
#include "external/uv-tls/builtin_roots.inc"
    ;

const char system_bundle[] = "/etc/ssl/certs/ca-certificates.crt";

struct anchor_state {
  std::mutex lock;
  std::string test_pem;
  std::shared_ptr<const trust_anchors> current;
};

anchor_state& anchor_store() {
  static anchor_state* s = new anchor_state;  // connections may still be set up during exit
  return *s;
}

bytes pem_bytes(const std::string& pem) {
  return pem.empty() ? bytes() : bytes(reinterpret_cast<const uint8_t*>(pem.c_str()), pem.size() + 1);
}

std::shared_ptr<const trust_anchors> build_anchors(const std::string& test_pem) {
  auto made = std::make_shared<trust_anchors>();
  bytes builtin = builtin_root_certificates();
  made->builtin_result = mbedtls_x509_crt_parse(&made->chain, builtin.start, builtin.length);
  // A certificate of the system bundle that mbedTLS cannot read is left out; the rest count.
  if (bytes system = system_root_certificates()) mbedtls_x509_crt_parse(&made->chain, system.start, system.length);
  if (bytes extra = pem_bytes(test_pem)) mbedtls_x509_crt_parse(&made->chain, extra.start, extra.length);
  return made;
}

}  // namespace

trust_anchors::trust_anchors() { mbedtls_x509_crt_init(&chain); }

trust_anchors::~trust_anchors() { mbedtls_x509_crt_free(&chain); }

bytes builtin_root_certificates() { return bytes(reinterpret_cast<const uint8_t*>(builtin_pem), sizeof builtin_pem); }

bytes system_root_certificates() {
  static const std::string* pem = [] {
    std::ifstream in(system_bundle, std::ios::binary);
    return new std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return pem_bytes(*pem);
}

void set_test_root_certificates(chars pem) {
  anchor_state& s = anchor_store();
  std::lock_guard<std::mutex> guard(s.lock);
  if (pem.length)
    s.test_pem.assign(pem.start, pem.length);
  else
    s.test_pem.clear();
  s.current.reset();
}

std::shared_ptr<const trust_anchors> current_trust_anchors() {
  anchor_state& s = anchor_store();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.current) s.current = build_anchors(s.test_pem);
  return s.current;
}

}  // namespace tool::async
