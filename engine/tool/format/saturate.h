// Conversions of floating-point numbers to integers that never leave the integer's range:
// NaN gives 0, and numbers past either end give the end.
#pragma once

#include <cmath>
#include <cstdint>

namespace tool {

// Rounded half away from zero.
inline double round_half_away(double d) { return d < 0 ? -std::floor(-d + 0.5) : std::floor(d + 0.5); }

// Truncated toward zero and clamped to [lowest, highest].
inline int64_t saturate_to(double d, int64_t lowest, int64_t highest) {
  if (std::isnan(d)) return 0;
  if (d <= double(lowest)) return lowest;
  if (d >= double(highest)) return highest;
  return int64_t(d);
}
inline int32_t saturate_int32(double d) { return int32_t(saturate_to(d, INT32_MIN, INT32_MAX)); }
// The low byte of the saturated integer, so that in-range numbers keep their wrap to a byte.
inline uint8_t saturate_low_byte(double d) { return uint8_t(saturate_int32(d)); }

// A 64-bit product clamped to 32 bits.
inline int32_t clamp_int32(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }

// a * b / c with a 64-bit product, rounded half away from zero and clamped to 32 bits; a zero
// divisor gives 0.
inline int32_t mul_div_saturated(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  long double q = (long double)a * (long double)b / (long double)c;
  return int32_t(saturate_to(double(q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L)), INT32_MIN, INT32_MAX));
}

}  // namespace tool
