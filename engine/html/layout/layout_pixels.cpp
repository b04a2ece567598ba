// Layout lengths in pixels, clamped.
#include "html/layout/layout_pixels.h"

#include <cmath>

#include "html/css/pixels.h"
#include "html/layout/layout_length.h"
#include "tool/format/saturate.h"

namespace html {

int32_t layout_pixels(view* v, element* e, const length& l, gool::size base, bool horizontal) {
  pixels p(v, e);
  p.value = l;
  p.reference_width = base.width;
  p.reference_height = base.height;
  double d = tool::round_half_away(double(horizontal ? p.width() : p.height()));
  if (std::isnan(d)) return 0;
  if (d >= double(layout_length_max)) return layout_length_max;
  if (d <= -double(layout_length_max)) return -layout_length_max;
  return int32_t(d);
}

}  // namespace html
