// The image writers: PNG through libpng and WebP through libwebp. Each appends an encoding
// of a bitmap to its output array, with straight (not premultiplied) alpha as both formats
// want.
#pragma once

#include <cstdint>
#include <vector>

#include "gool/color.h"

namespace tool {
template <class T>
class array;
}

namespace gool {

class bitmap;
class image;

class image_writer {
public:
  explicit image_writer(tool::array<uint8_t>& out) : out(out) {}
  virtual ~image_writer() = default;
  // The number of bytes appended; 0 when the image cannot be encoded.
  virtual size_t write(image* img) = 0;

  tool::array<uint8_t>& out;
};

class png_writer : public image_writer {
public:
  using image_writer::image_writer;
  size_t write(image* img) override;
};

// Quality 1..100 (clamped) encodes lossy; 0 encodes lossless.
class webp_writer : public image_writer {
public:
  webp_writer(tool::array<uint8_t>& out, int quality) : image_writer(out), quality(quality) {}
  size_t write(image* img) override;

  int quality;
};

// A copy of the bitmap's pixels with alpha un-premultiplied; empty when it has none.
std::vector<argb> straight_pixels(bitmap& bmp);

}  // namespace gool
