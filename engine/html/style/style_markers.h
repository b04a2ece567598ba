// The markers of computed style fields that hold no value or say "inherit", and the small tests
// on them that the record code and the property dispatcher share.
#pragma once

#include <cstdint>
#include <limits>

#include "gool/color.h"

namespace html {

namespace style_marker {
constexpr int32_t not_set = INT32_MIN;
constexpr int32_t inherit = INT32_MIN + 1;
constexpr int32_t opacity_not_set = -1;
constexpr int32_t opacity_inherit = -2;
constexpr float float_not_set = std::numeric_limits<float>::infinity();
constexpr int32_t duration_not_set = -1;
}  // namespace style_marker

// A colour reference is set unless it is exactly the not-set marker: inherit counts as set.
constexpr bool color_is_set(gool::color_ref c) { return c != gool::color_unset; }
// 0 for either marker, else the value.
constexpr int32_t int_or_zero(int32_t v) {
  return v == style_marker::not_set || v == style_marker::inherit ? 0 : v;
}
constexpr bool int_is_set(int32_t v) { return v != style_marker::not_set; }
constexpr bool int_is_inherit(int32_t v) { return v == style_marker::inherit; }
// Opacities count their markers as fully opaque.
constexpr int32_t opacity_or_opaque(int32_t v) { return v < 0 ? 255 : v; }
// Floats count not set as 0.
constexpr float float_or_zero(float v) { return v == style_marker::float_not_set ? 0.f : v; }

}  // namespace html
