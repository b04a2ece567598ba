// Colour blending: when only the colour or only the alpha changes it is blended alone, so
// that fading a colour out keeps its hue; otherwise premultiplied channels are blended.
#include "gool/color_interpolate.h"

#include "gool/premultiply.h"
#include "tool/format/saturate.h"

namespace gool {

namespace {

uint32_t blend_channel(argb from, argb to, int shift, double t) {
  double a = double(from >> shift & 0xFF), b = double(to >> shift & 0xFF);
  return uint32_t(tool::saturate_to(a + (b - a) * t, 0, 255)) << shift;
}

argb blend(argb from, argb to, double t, bool with_alpha) {
  argb alpha = with_alpha ? blend_channel(from, to, 24, t) : (from & 0xFF000000u);
  return alpha | blend_channel(from, to, 16, t) | blend_channel(from, to, 8, t) | blend_channel(from, to, 0, t);
}

}  // namespace

argb interpolate(argb from, argb to, double t) {
  if ((from >> 24) == (to >> 24)) return blend(from, to, t, false);
  if ((from & 0xFFFFFF) == (to & 0xFFFFFF)) return (from & 0xFFFFFF) | blend_channel(from, to, 24, t);
  return unpremultiply(blend(premultiply(from), premultiply(to), t, true));
}

}  // namespace gool
