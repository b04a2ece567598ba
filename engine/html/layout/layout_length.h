// Layout sizes and positions are 32-bit with 0x80000000 and 0x80000001 reserved as markers:
// sums and products are taken in 64 bits and clamped into the usable range, never wrapped.
#pragma once

#include <algorithm>
#include <cstdint>

namespace html {

constexpr int32_t layout_length_max = INT32_MAX - 1;

inline int32_t clamp_layout_length(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -int64_t(layout_length_max), layout_length_max));
}

// A marker (not set, inherited) counts as 0.
inline int32_t layout_length_or_zero(int32_t v) { return v == INT32_MIN || v == INT32_MIN + 1 ? 0 : v; }

}  // namespace html
