// Easing curves of transitions and animations: the named curves, cubic-bezier() and the
// conversion of a CSS or script value into an easing record.
#pragma once

#include <cstddef>

namespace tool {
class value;
}

namespace html::ease {

// The inner control points of a cubic Bezier from (0,0) to (1,1); zero for named curves.
struct ease_params {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const ease_params&) const = default;
};

// t elapsed time, b start value, c change, d duration; returns b + c * curve value.
using curve_function = float (*)(const ease_params& params, float t, float b, float c, float d);

struct easing {
  curve_function curve = nullptr;  // null: linear
  long long reversed = 0;
  ease_params params;

  bool operator==(const easing&) const = default;
  // The eased progress at t in [0, 1]: t itself without a curve, mirrored when reversed.
  float at(float t) const;
};

easing from_value(const tool::value& v);

// The curve of a name of the table, or null.
curve_function curve_by_name(const char16_t* name, size_t length);
float cubic_bezier(const ease_params& params, float t, float b, float c, float d);

}  // namespace html::ease
