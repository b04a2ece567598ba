// Element lengths as whole pixels for the geometry code.
#include "html/dom/element_lengths.h"

#include <cmath>

#include "gool/resolution_provider.h"
#include "html/css/pixels.h"
#include "tool/format/saturate.h"

namespace html {

double element_pixels_rounded(view* v, element* e, const length& l, gool::size base, bool horizontal) {
  // Unset lengths, device pixels and CSS pixels where the view does not scale them (most box
  // edges) need neither the element nor a copy of the length: the general path's figures
  // without its reference counting.
  if (l.is_undefined()) return 0;
  const bool unscaled = l.unit() == length::ppx || (l.unit() == length::px && !pixels::provider_of(v).is_scaling());
  if (unscaled) return tool::round_half_away(double(float(int64_t(l.stored())) / 1000));
  pixels p(v, e);
  p.value = l;
  p.reference_width = base.width;
  p.reference_height = base.height;
  return tool::round_half_away(double(horizontal ? p.width() : p.height()));
}

int32_t element_pixels(view* v, element* e, const length& l, gool::size base, bool horizontal) {
  double d = element_pixels_rounded(v, e, l, base, horizontal);
  if (!std::isfinite(d) || d < double(INT32_MIN) || d > double(INT32_MAX)) return INT32_MIN;
  return int32_t(d);
}

bool length_is_set(const length& l) { return !l.is_undefined(); }

}  // namespace html
