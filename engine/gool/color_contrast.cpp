// The colour that stands out against another: luma as (77 R + 151 G + 28 B) / 256.
#include "gool/color.h"

namespace gool {

argb contrast_color(argb c) {
  uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  uint32_t luma = (77 * r + 151 * g + 28 * b) / 256;
  argb alpha = c & 0xFF000000u;
  if (luma < 64 || luma > 196) return alpha | (~c & 0x00FFFFFFu);
  return alpha | (luma >= 128 ? 0x000000u : 0xFFFFFFu);
}

}  // namespace gool
