// What every render target needs: the screen's resolution and cairo's sampling filters.
#include "d2d/targets/render_target.h"
#include "gdi/screen.h"

namespace winapi::d2d {

// Only the horizontal value is read. Zero or a negative one becomes 96, so the answer is always
// positive.
float screen_resolution() {
  int dpi = current_screen_dpi().x;
  return dpi > 0 ? float(dpi) : 96.0f;
}

// Both cubic modes share one cairo filter; modes without a case of their own, linear among them,
// become bilinear.
cairo_filter_t filter_of(D2D1_INTERPOLATION_MODE mode) {
  switch (mode) {
    case D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR: return CAIRO_FILTER_NEAREST;
    case D2D1_INTERPOLATION_MODE_CUBIC:
    case D2D1_INTERPOLATION_MODE_HIGH_QUALITY_CUBIC: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
  }
}

cairo_filter_t filter_of(D2D1_BITMAP_INTERPOLATION_MODE mode) {
  return mode == D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
}

}  // namespace winapi::d2d
