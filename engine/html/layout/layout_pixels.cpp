// Layout lengths in pixels, clamped.
#include "html/layout/layout_pixels.h"

#include <cmath>

#include "html/dom/element_lengths.h"
#include "html/layout/layout_length.h"

namespace html {

int32_t layout_pixels(view* v, element* e, const length& l, gool::size base, bool horizontal) {
  double d = element_pixels_rounded(v, e, l, base, horizontal);
  // NaN compares false with both limits and would reach the cast, which is undefined for it.
  // Beyond the limits, 3e9 becomes 2147483646 and -3e9 becomes -2147483646, clear of both markers.
  if (std::isnan(d)) return 0;
  if (d >= double(layout_length_max)) return layout_length_max;
  if (d <= -double(layout_length_max)) return -layout_length_max;
  return int32_t(d);
}

}  // namespace html
