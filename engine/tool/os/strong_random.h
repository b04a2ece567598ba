// Bytes from the system's cryptographically strong random source, for keys and masks that a
// peer must not predict.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

// Fills out; false when the source failed (out is then not to be used).
bool strong_random(tslice<uint8_t> out);

}  // namespace tool
