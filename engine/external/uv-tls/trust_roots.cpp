// The root certificates compiled into the engine (a PEM bundle written at configure time), and
// the bundle a test may put in their place.
#include "external/uv-tls/trust_roots.h"

#include "tool/text/string.h"

namespace tool::async {

namespace {

const char builtin_pem[] =
#include "external/uv-tls/builtin_roots.inc"
    ;

string& test_pem() {
  static string pem;
  return pem;
}

}  // namespace

bytes builtin_root_certificates() { return bytes(reinterpret_cast<const uint8_t*>(builtin_pem), sizeof builtin_pem); }

void set_test_root_certificates(chars pem) { test_pem() = pem; }

bytes test_root_certificates() {
  const string& pem = test_pem();
  if (pem.is_empty()) return bytes();
  return bytes(reinterpret_cast<const uint8_t*>(pem.c_str()), pem.length() + 1);
}

}  // namespace tool::async
