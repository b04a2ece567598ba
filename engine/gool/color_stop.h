// The colour stops of gradient brushes: an ARGB colour and a position 0..1, where +infinity
// means that the position is not set.
#pragma once

#include <cstdint>
#include <limits>

#include "tool/containers/array.h"

namespace gool {

struct color_stop {
  uint32_t color = 0xFF000000u;  // opaque black
  float position = std::numeric_limits<float>::infinity();
};

}  // namespace gool

namespace tool {

// New stops are opaque black with no position.
inline bool resize_color_stop(array<gool::color_stop>& stops, size_t count) { return stops.resize(count); }

}  // namespace tool
