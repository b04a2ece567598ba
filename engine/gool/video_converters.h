// The converters of video frames into bitmap pixels, one per colour-space code of a stream:
// planar and packed YUV (video-range BT.601) and 16-, 24- and 32-bit RGB. A converter is made
// when a stream starts or changes format and serves every frame until the next change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gool/color_space_converter.h"
#include "gool/geom.h"
#include "tool/codecs/byte_order.h"
#include "tool/resource.h"

namespace gool {

// Colour-space codes of video frames; any other value converts as the base (a copy).
enum color_space_code : int {
  color_space_copy = 0,
  color_space_yv12 = 1,
  color_space_iyuv = 2,
  color_space_nv12 = 3,
  color_space_yuy2 = 4,
  color_space_rgb24 = 5,
  color_space_rgb555 = 6,
  color_space_rgb565 = 7,
  color_space_rgb32 = 8,
  color_space_bgr32 = 9,
};

tool::handle<color_space_converter> make_color_space_converter(int code, size frame);

// The YUV formats: tables of the BT.601 factors in 16.16 fixed point and a clamping table, so
// that a pixel costs lookups and additions only.
class yv_base_converter : public color_space_converter {
public:
  yv_base_converter(int width, int height);

protected:
  uint8_t clamp(int32_t s) const { return clamp_table[(s >> 16) + 384]; }
  argb pixel(uint8_t luma, uint8_t u, uint8_t v) const { return pixel(luma, A[v], C[u] + D[v], B[u]); }
  // With the chroma terms of red, green (subtracted) and blue already looked up.
  argb pixel(uint8_t luma, int32_t red, int32_t green, int32_t blue) const {
    int32_t y = Y[luma];
    return make_argb(clamp(y + red), clamp(y - green), clamp(y + blue));
  }
  // A 4:2:0 frame whose chroma pairs lie at u_at + step * k and v_at + step * k, k counting
  // the pixel pairs of a row pair; false unless the source holds the whole frame.
  bool convert_planes(tool::bytes source, tool::tslice<argb> destination, size_t u_at, size_t v_at,
                      size_t step) const;

  int32_t A[256], B[256], C[256], D[256], Y[256];
  uint8_t clamp_table[1024];
  // Chroma samples per row and per column: odd sizes round up, as the encoders lay them out.
  size_t chroma_width = 0;
  size_t chroma_height = 0;
  size_t second_plane = 0;
  size_t third_plane = 0;
  size_t frame_bytes = 0;
};

// YV12 and IYUV: three planes, V or U first; NV12: U and V interleaved in one plane.
template <color_space_code code>
class planar_space_converter : public yv_base_converter {
public:
  using yv_base_converter::yv_base_converter;
  bool to_bitmap(tool::bytes source, tool::tslice<argb> destination) override {
    if constexpr (code == color_space_yv12) return convert_planes(source, destination, third_plane, second_plane, 1);
    else if constexpr (code == color_space_iyuv) return convert_planes(source, destination, second_plane, third_plane, 1);
    else return convert_planes(source, destination, second_plane, second_plane + 1, 2);
  }
};

using YV12_space_converter = planar_space_converter<color_space_yv12>;
using YUV420_space_converter = planar_space_converter<color_space_iyuv>;
using NV12_space_converter = planar_space_converter<color_space_nv12>;

// Groups of Y0, U, Y1, V; a row of an odd width ends with a group whose second pixel is unused.
class YUY2_space_converter : public yv_base_converter {
public:
  using yv_base_converter::yv_base_converter;
  bool to_bitmap(tool::bytes source, tool::tslice<argb> destination) override;
  int bytes_per_pixel() const override { return 2; }
};

// A packed RGB format: as many whole pixels as the source holds, so a short sample fills the
// top of the frame and leaves the rest.
template <int bytes, argb (*pixel)(const uint8_t*)>
class packed_space_converter : public color_space_converter {
public:
  using color_space_converter::color_space_converter;
  bool to_bitmap(tool::bytes source, tool::tslice<argb> destination) override {
    size_t n = std::min(source.length / bytes, pixel_count(destination.length));
    for (size_t i = 0; i < n; ++i) destination[i] = pixel(source.start + i * bytes);
    return true;
  }
  int bytes_per_pixel() const override { return bytes; }
};

// R, G, B bytes.
inline argb rgb24_pixel(const uint8_t* p) { return make_argb(p[0], p[1], p[2]); }
// Little-endian 16-bit words, red in the high bits.
inline argb rgb555_pixel(const uint8_t* p) {
  uint16_t v = tool::load_le16(p);
  return make_argb(uint8_t(v >> 7 & 0xF8), uint8_t(v >> 2 & 0xF8), uint8_t(v << 3 & 0xF8));
}
inline argb rgb565_pixel(const uint8_t* p) {
  uint16_t v = tool::load_le16(p);
  return make_argb(uint8_t(v >> 8 & 0xF8), uint8_t(v >> 3 & 0xFC), uint8_t(v << 3 & 0xF8));
}

using RGB24_space_converter = packed_space_converter<3, rgb24_pixel>;
using RGB555_space_converter = packed_space_converter<2, rgb555_pixel>;
using RGB565_space_converter = packed_space_converter<2, rgb565_pixel>;

// Already the bitmap's layout: copied.
class RGB32_space_converter : public color_space_converter {
public:
  using color_space_converter::color_space_converter;
  bool is_pixel_compatible() const override { return true; }
  int bytes_per_pixel() const override { return 4; }
};

}  // namespace gool
