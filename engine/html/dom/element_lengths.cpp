// Element lengths as whole pixels for the geometry code.
#include "html/dom/element_lengths.h"

#include <cmath>

#include "gool/resolution_provider.h"
#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "tool/format/saturate.h"

namespace html {

double element_pixels_rounded(view* v, element* e, const length& l, gool::size base, bool horizontal) {
  // Unset lengths, device, CSS and device-independent pixels, and percentages of a known box
  // (nearly every box edge) need no converter, nor a copy of the length: the general path's
  // figures without its reference counting.
  if (l.is_undefined()) return 0;
  const float stored = float(int64_t(l.stored()));
  switch (l.unit()) {
    case length::ppx: return tool::round_half_away(double(stored / 1000));
    case length::px:
    case length::dip: {
      gool::resolution_provider& provider = pixels::provider_of(v);
      if (l.unit() == length::px && !provider.is_scaling()) return tool::round_half_away(double(stored / 1000));
      gool::point dpi = provider.get_resolution();
      float d = float(horizontal ? dpi.x : dpi.y);
      return tool::round_half_away(double(pixels::zoomed_for(e, std::roundf(stored / 1000 * d / 96))));
    }
    case length::percent: {
      // Heights of boxes whose lengths are zeroed, and percentages of no box, take the
      // general path.
      int32_t reference = horizontal ? base.width : base.height;
      bool zeroed = !horizontal && e && (e->value_flags & element::zero_box_lengths);
      if (reference != 0 && !zeroed) return tool::round_half_away(double(float(reference) * (stored / 1000) / 100));
      // A percentage of no box is 0 inside a parent, as the converter has it (the root's is
      // of the view's work area).
      if (reference == 0 && e && e->parent()) return 0;
      break;
    }
    default: break;
  }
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
