// Certificates made by the tests themselves: a trusted test CA with server certificates for
// "localhost" (EC and RSA) and for another name, and an untrusted CA's "localhost" (valid,
// expired, and for another name).
#pragma once

#include <string>

namespace tool::async::testing {

struct identity {
  std::string certificate;  // PEM
  std::string key;          // PEM
};

struct test_certificates {
  std::string ca;            // the test CA's certificate, to be trusted
  identity localhost;        // EC key, issued by the test CA
  identity localhost_rsa;    // RSA key, issued by the test CA (for DHE-RSA)
  identity other_name;       // "other.test", issued by the test CA
  identity untrusted;        // "localhost", issued by a CA nobody trusts
  identity untrusted_expired;     // the same, valid only in 2001
  identity untrusted_other_name;  // "other.test", issued by the CA nobody trusts
};

// Made once per process.
const test_certificates& certificates();

}  // namespace tool::async::testing
