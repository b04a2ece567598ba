// The root certificates every TLS connection trusts.
#pragma once

#include "tool/text/slice.h"

namespace tool::async {

// The built-in PEM bundle, with its terminating zero counted as mbedTLS wants it.
bytes builtin_root_certificates();

// Tests only: a PEM bundle of further roots that TLS contexts made from now on also trust
// (an empty slice removes them). Certificate checking itself is never switched off.
void set_test_root_certificates(chars pem);
// The test roots as mbedTLS wants them, or an empty slice.
bytes test_root_certificates();

}  // namespace tool::async
