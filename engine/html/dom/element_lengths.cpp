// Element lengths as whole pixels for the geometry code.
#include "html/dom/element_lengths.h"

#include <cmath>

#include "html/css/pixels.h"
#include "tool/format/saturate.h"

namespace html {

int32_t element_pixels(view* v, element* e, const length& l, gool::size base, bool horizontal) {
  pixels p(v, e);
  p.value = l;
  p.reference_width = base.width;
  p.reference_height = base.height;
  double d = tool::round_half_away(double(horizontal ? p.width() : p.height()));
  if (!std::isfinite(d) || d < double(INT32_MIN) || d > double(INT32_MAX)) return INT32_MIN;
  return int32_t(d);
}

bool length_is_set(const length& l) { return !l.is_undefined(); }

}  // namespace html
