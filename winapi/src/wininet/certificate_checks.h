// How a transfer checks its server: against Debian's CA bundle (and, in tests, their own
// roots), with the peer's chain and name always verified. The one relaxation WinINet offers
// here, SECURITY_FLAG_IGNORE_UNKNOWN_CA, accepts a chain whose issuer is unknown and nothing
// else: dates, signatures and the host name are still checked.
#pragma once

#include <curl/curl.h>

#include <string_view>

#include "windef.h"

namespace winapi::wininet {

struct certificate_check {
  bool ignore_unknown_ca = false;
  int first_error = 0;  // the first verification error OpenSSL reported (X509_V_ERR_*)
};

// Sets the easy handle's TLS options; check must outlive the handle's handshakes. A transfer
// that ignores unknown issuers gets a connection of its own that nothing reuses after it.
void set_certificate_options(CURL* easy, certificate_check* check);
// The WinINet error for a transfer whose server failed verification.
DWORD certificate_error(const certificate_check& check);

// Tests only: further roots that transfers set up from now on also trust (PEM; empty
// removes them).
void set_test_root_certificates(std::string_view pem);

}  // namespace winapi::wininet
