// The alpha conversions of bitmap pixels (0xAARRGGBB words): readers premultiply what they
// decode, writers un-premultiply where a format wants straight alpha.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "tool/text/slice.h"

namespace gool {

// Each colour channel becomes c * a / 255; alpha 255 leaves the word as it is.
constexpr argb premultiply(argb c) {
  uint32_t a = c >> 24;
  if (a == 255) return c;
  auto ch = [&](int shift) { return ((c >> shift & 0xFF) * a / 255) << shift; };
  return a << 24 | ch(16) | ch(8) | ch(0);
}

// Each colour channel becomes min(255, c * 256 / a); alpha 0 gives 0.
constexpr argb unpremultiply(argb c) {
  uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  auto ch = [&](int shift) {
    uint32_t v = (c >> shift & 0xFF) * 256 / a;
    return (v > 255 ? 255 : v) << shift;
  };
  return a << 24 | ch(16) | ch(8) | ch(0);
}

inline void premultiply_all(tool::tslice<argb> pixels) {
  for (argb& p : pixels) p = premultiply(p);
}
inline void unpremultiply_all(tool::tslice<argb> pixels) {
  for (argb& p : pixels) p = unpremultiply(p);
}
inline void make_opaque(tool::tslice<argb> pixels) {
  for (argb& p : pixels) p |= 0xFF000000u;
}

}  // namespace gool
