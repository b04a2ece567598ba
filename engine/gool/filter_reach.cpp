// Reach of filter chains. A Gaussian blur's ink fades out within three deviations, and the blur
// effect goes no further than its largest deviation, so neither does its reach: a huge blur
// asks for a layer only that much larger than what can reach the window. Values that are not
// finite count as nothing, and every side stops at the largest bitmap side.
#include "gool/filter_reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gool/application.h"

namespace gool {

namespace {

constexpr double filter_reach_most = application::max_bitmap_side;

double filter_reach_finite(float v) { return std::isfinite(v) ? std::clamp(double(v), -filter_reach_most, filter_reach_most) : 0.0; }

double filter_reach_of_blur(float deviation) {
  return 3 * std::clamp(filter_reach_finite(deviation), 0.0, double(filter_reach::blur_deviation_most));
}

double filter_reach_side(double v) { return std::clamp(v, 0.0, filter_reach_most); }

int filter_reach_saturated(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

bool filter_reach::blur(float deviation) {
  double grow = filter_reach_of_blur(deviation);
  left_ = filter_reach_side(left_ + grow), top_ = filter_reach_side(top_ + grow);
  right_ = filter_reach_side(right_ + grow), bottom_ = filter_reach_side(bottom_ + grow);
  return true;
}

bool filter_reach::drop_shadow(float dx, float dy, float blur, float spread, argb) {
  double grow = filter_reach_finite(spread) + filter_reach_of_blur(blur);
  double x = filter_reach_finite(dx), y = filter_reach_finite(dy);
  left_ = filter_reach_side(std::max(left_, left_ + grow - x));
  top_ = filter_reach_side(std::max(top_, top_ + grow - y));
  right_ = filter_reach_side(std::max(right_, right_ + grow + x));
  bottom_ = filter_reach_side(std::max(bottom_, bottom_ + grow + y));
  return true;
}

rect filter_reach::sides() const {
  return {int(std::ceil(left_)), int(std::ceil(top_)), int(std::ceil(right_)), int(std::ceil(bottom_))};
}

rect grown_by_sides(const rect& r, const rect& sides) {
  return {filter_reach_saturated(int64_t(r.left) - sides.left), filter_reach_saturated(int64_t(r.top) - sides.top),
          filter_reach_saturated(int64_t(r.right) + sides.right),
          filter_reach_saturated(int64_t(r.bottom) + sides.bottom)};
}

}  // namespace gool
