// The packed RGB converters and the choice of a converter by colour-space code. A packed
// converter takes as many whole pixels as the source holds, so a short sample fills the top of
// the frame and leaves the rest.
#include <algorithm>

#include "gool/video_converters.h"
#include "tool/codecs/byte_order.h"

namespace gool {

namespace {

// Up to `limit` pixels, as many as the source holds whole.
template <size_t bytes, class Pixel>
bool convert_pixels(tool::bytes source, argb* destination, size_t limit, Pixel pixel) {
  size_t n = std::min(source.length / bytes, limit);
  for (size_t i = 0; i < n; ++i) destination[i] = pixel(source.start + i * bytes);
  return true;
}

}  // namespace

bool RGB24_space_converter::to_bitmap(tool::bytes source, tool::tslice<argb> destination) {
  return convert_pixels<3>(source, destination.start, pixel_count(destination.length),
                           [](const uint8_t* p) { return make_argb(p[0], p[1], p[2]); });
}

bool RGB555_space_converter::to_bitmap(tool::bytes source, tool::tslice<argb> destination) {
  return convert_pixels<2>(source, destination.start, pixel_count(destination.length), [](const uint8_t* p) {
    uint16_t v = tool::load_le16(p);
    return make_argb(uint8_t(v >> 7 & 0xF8), uint8_t(v >> 2 & 0xF8), uint8_t(v << 3 & 0xF8));
  });
}

bool RGB565_space_converter::to_bitmap(tool::bytes source, tool::tslice<argb> destination) {
  return convert_pixels<2>(source, destination.start, pixel_count(destination.length), [](const uint8_t* p) {
    uint16_t v = tool::load_le16(p);
    return make_argb(uint8_t(v >> 8 & 0xF8), uint8_t(v >> 3 & 0xFC), uint8_t(v << 3 & 0xF8));
  });
}

tool::handle<color_space_converter> make_color_space_converter(int code, size frame) {
  int w = frame.width, h = frame.height;
  switch (code) {
    case color_space_yv12: return new YV12_space_converter(w, h);
    case color_space_iyuv: return new YUV420_space_converter(w, h);
    case color_space_nv12: return new NV12_space_converter(w, h);
    case color_space_yuy2: return new YUY2_space_converter(w, h);
    case color_space_rgb24: return new RGB24_space_converter(w, h);
    case color_space_rgb555: return new RGB555_space_converter(w, h);
    case color_space_rgb565: return new RGB565_space_converter(w, h);
    case color_space_rgb32: return new RGB32_space_converter(w, h);
    case color_space_bgr32: return new BGR32_space_converter(w, h);
    default: return new color_space_converter(w, h);
  }
}

}  // namespace gool
