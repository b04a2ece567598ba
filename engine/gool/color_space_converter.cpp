// The base converter copies bytes as they are; the BGR32 converter reorders R, G, B, A bytes
// into pixel words and back. Lengths are clipped to the frame size and to both buffers.
#include "gool/color_space_converter.h"

#include <algorithm>
#include <cstring>

namespace gool {

size_t color_space_converter::pixel_count(size_t available) const {
  size_t frame = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
  return std::min(frame, available);
}

bool color_space_converter::to_bitmap(tool::bytes source, tool::tslice<argb> destination) {
  size_t n = std::min(source.length, pixel_count(destination.length) * 4);
  if (n) std::memcpy(destination.start, source.start, n);
  return true;
}

bool color_space_converter::from_bitmap(tool::slice<argb>, tool::tslice<uint8_t>) { return false; }

bool BGR32_space_converter::to_bitmap(tool::bytes source, tool::tslice<argb> destination) {
  size_t n = pixel_count(destination.length);
  for (size_t i = 0; i < n; ++i) {
    // Bytes missing at the end of the source read as 0.
    auto byte = [&](size_t k) { return 4 * i + k < source.length ? source[4 * i + k] : uint8_t(0); };
    destination[i] = make_argb(byte(0), byte(1), byte(2), byte(3));
  }
  return true;
}

bool BGR32_space_converter::from_bitmap(tool::slice<argb> pixels, tool::tslice<uint8_t> destination) {
  size_t n = std::min(pixels.length, pixel_count(destination.length / 4));
  for (size_t i = 0; i < n; ++i) {
    argb w = pixels[i];
    uint8_t* out = destination.start + 4 * i;
    out[0] = uint8_t(w >> 16);
    out[1] = uint8_t(w >> 8);
    out[2] = uint8_t(w);
    out[3] = uint8_t(w >> 24);
  }
  return true;
}

}  // namespace gool
