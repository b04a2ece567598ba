// Window geometry worked in 64 bits and brought back to the 32-bit range, so that no rectangle
// the window manager holds or answers has an edge, or a width or height, that overflows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "windef.h"

namespace winapi {

constexpr LONG saturated(int64_t v) {
  return LONG(std::clamp<int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

constexpr LONG add_saturated(int64_t a, int64_t b) { return saturated(a + b); }
constexpr LONG subtract_saturated(int64_t a, int64_t b) { return saturated(a - b); }

// The rectangle at x, y of cx by cy (a negative size counts as 0); edges past the range are
// clamped, keeping the size where it fits.
constexpr RECT sized_rect(LONG x, LONG y, LONG cx, LONG cy) {
  return {x, y, add_saturated(x, std::max(0, cx)), add_saturated(y, std::max(0, cy))};
}

constexpr RECT offset_saturated(const RECT& r, int64_t dx, int64_t dy) {
  return {add_saturated(r.left, dx), add_saturated(r.top, dy), add_saturated(r.right, dx), add_saturated(r.bottom, dy)};
}

// Right and bottom brought to at least left and top and at most a 32-bit length from them.
constexpr RECT ordered(RECT r) {
  r.right = LONG(std::clamp<int64_t>(r.right, r.left, int64_t(r.left) + std::numeric_limits<LONG>::max()));
  r.bottom = LONG(std::clamp<int64_t>(r.bottom, r.top, int64_t(r.top) + std::numeric_limits<LONG>::max()));
  return r;
}

}  // namespace winapi
