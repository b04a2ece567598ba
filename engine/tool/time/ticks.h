// The millisecond clock of the process.
#pragma once

#include <cstdint>

namespace tool {

// Milliseconds since the first call in the process.
uint64_t ticks_ms();

}  // namespace tool
