// The shared part of fonts: the key's hash and the zero-digit advance.
#include "gool/font.h"

#include <bit>
#include <cmath>

namespace gool {

uint32_t font::hash() const {
  // FNV-1a over the family's units, then the other key fields mixed in.
  uint32_t h = 2166136261u;
  auto mix = [&h](uint32_t v) {
    h ^= v;
    h *= 16777619u;
  };
  for (char16_t c : family.to_slice()) mix(c);
  mix(uint32_t(weight));
  mix(uint32_t(italic));
  mix(std::bit_cast<uint32_t>(size == 0.0f ? 0.0f : size));
  mix(uint32_t(design_metrics));
  return h;
}

float font::ch_width() {
  if (std::isinf(zero_advance)) {
    float width = 0, height = 0;
    zero_advance = glyph_advance(glyph_index(U'0'), size, width, height) ? width : 0.0f;
  }
  return zero_advance;
}

}  // namespace gool
