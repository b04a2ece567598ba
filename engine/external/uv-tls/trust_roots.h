// The root certificates every TLS connection trusts: the two built in, Debian's
// ca-certificates bundle (read once per process) and, in tests, their own. They are parsed
// once into one chain that every connection shares read-only; a change of the test roots
// makes a new chain for the connections set up after it.
#pragma once

#include <mbedtls/x509_crt.h>

#include <memory>

#include "tool/text/slice.h"

namespace tool::async {

// The built-in PEM bundle, with its terminating zero counted as mbedTLS wants it.
bytes builtin_root_certificates();
// Debian's bundle (/etc/ssl/certs/ca-certificates.crt) as read on first use, with a
// terminating zero; empty when it could not be read. The same bytes on every call.
bytes system_root_certificates();

// Tests only: a PEM bundle of further roots that TLS contexts made from now on also trust
// (an empty slice removes them). Certificate checking itself is never switched off.
void set_test_root_certificates(chars pem);

struct trust_anchors {
  trust_anchors();
  ~trust_anchors();
  trust_anchors(const trust_anchors&) = delete;
  trust_anchors& operator=(const trust_anchors&) = delete;

  mbedtls_x509_crt chain;
  int builtin_result = 0;  // of parsing the built-in bundle: the count skipped, or an error
};

// The chain for a connection set up now.
std::shared_ptr<const trust_anchors> current_trust_anchors();

}  // namespace tool::async
