// The largest response body the network loaders take unless told otherwise, and the code a
// larger one fails with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winerror.h"

namespace http {

constexpr size_t default_response_limit = size_t(128) << 20;
constexpr int32_t response_too_large = ERROR_FILE_TOO_LARGE;

}  // namespace http
