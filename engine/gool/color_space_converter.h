// Converters between the bitmap pixel format (0xAARRGGBB words) and the byte layouts of other
// producers of frames: script image data here, video frames in video_converters.h. The base
// converter takes bytes that already have the bitmap's layout.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "tool/resource.h"

namespace gool {

class color_space_converter : public tool::resource {
public:
  color_space_converter(int width, int height) : width(width), height(height) {}

  // True when frames of the format can serve as a bitmap's pixel storage as they are.
  virtual bool is_pixel_compatible() const { return false; }
  // Fills at most width x height pixel words from the source bytes; false, and nothing
  // written, when the format cannot take part of a frame and the source or destination is
  // shorter than the frame.
  virtual bool to_bitmap(tool::bytes source, tool::tslice<argb> destination);
  // Source bytes of one pixel of a packed format; 0 for planar formats and for the base, whose
  // frames are taken whole.
  virtual int bytes_per_pixel() const { return 0; }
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

  bool is_pixel_compatible() const override { return true; }
  bool to_bitmap(tool::bytes source, tool::tslice<argb> destination) override;
  int bytes_per_pixel() const override { return 4; }
  bool from_bitmap(tool::slice<argb> pixels, tool::tslice<uint8_t> destination) override;
};

}  // namespace gool
