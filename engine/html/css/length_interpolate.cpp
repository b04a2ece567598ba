// Blending two lengths for transitions: the same unit blends its numbers; flex and percentages
// blend from 0 of their own unit; other mixed units meet in device pixels.
#include "html/css/pixels.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// Thousandths of a device pixel for an element, along the width.
int64_t interpolate_device_thousandths(const length& l, view* v, element* e) {
  pixels p(v, e);
  p.value = l;
  return int64_t(tool::saturate_int32(tool::round_half_away(p.width()))) * 1000;
}

}  // namespace

bool interpolate_length(length& out, view* v, element* e, const length& from, const length& to, double t) {
  int32_t unit = from.unit();
  int64_t a = from.stored(), b = to.stored();
  // Expressions hold objects, not numbers: they always meet in pixels.
  bool via_pixels = from.unit() == length::calc || to.unit() == length::calc;
  if (!via_pixels && from.unit() != to.unit()) {
    if (from.unit() == length::flex || to.unit() == length::flex) {
      unit = length::flex;
      (from.unit() == length::flex ? b : a) = 0;
    } else if (from.unit() == length::percent || to.unit() == length::percent) {
      unit = length::percent;
      (from.unit() == length::percent ? b : a) = 0;
    } else {
      via_pixels = true;
    }
  }
  if (via_pixels) {
    unit = length::ppx;
    a = interpolate_device_thousandths(from, v, e);
    b = interpolate_device_thousandths(to, v, e);
  }
  int64_t blended = a + tool::saturate_to(double(b - a) * t, INT32_MIN * 2LL, INT32_MAX * 2LL);
  length result(tool::clamp_int32(blended), unit);
  if (result == out) return false;
  out = result;
  return true;
}

}  // namespace html
