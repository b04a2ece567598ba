// Times read from a file are outside input: their sums and differences saturate rather than
// overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace winapi::dshow {

inline int64_t time_sum(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t time_difference(int64_t a, int64_t b) {
  int64_t difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// 100-ns units in nanoseconds.
inline int64_t nanoseconds_of(int64_t media_time) {
  constexpr int64_t most = std::numeric_limits<int64_t>::max() / 100;
  return std::clamp(media_time, -most, most) * 100;
}

}  // namespace winapi::dshow
