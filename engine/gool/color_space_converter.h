// Converters between the bitmap pixel format (0xAARRGGBB words) and the byte layouts of other
// producers of frames: script image data here, video frames in the video part. The base
// converter takes bytes that already have the bitmap's layout.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "tool/resource.h"

namespace gool {

class color_space_converter : public tool::resource {
public:
  color_space_converter(int width, int height) : width(width), height(height) {}

  // Fills at most width x height pixel words from the source bytes.
  virtual void to_bitmap(tool::bytes source, tool::tslice<argb> destination);
  // Writes the pixels in the converter's byte layout; false when it has no reverse form.
  virtual bool from_bitmap(tool::slice<argb> pixels, tool::tslice<uint8_t> destination);

  int width;
  int height;

protected:
  size_t pixel_count(size_t available) const;
};

// R, G, B, A bytes per pixel (script image data), straight or premultiplied as the caller
// has them: the bytes are only reordered.
class BGR32_space_converter : public color_space_converter {
public:
  using color_space_converter::color_space_converter;

  void to_bitmap(tool::bytes source, tool::tslice<argb> destination) override;
  bool from_bitmap(tool::slice<argb> pixels, tool::tslice<uint8_t> destination) override;
};

}  // namespace gool
