// The YUV converters. Each 4:2:0 chroma pair serves a 2 x 2 block of pixels; a planar frame
// shorter than its format needs is refused whole, so a cut sample never shows chroma read from
// its luma or from past its end.
#include <algorithm>

#include "gool/video_converters.h"

namespace gool {

yv_base_converter::yv_base_converter(int width, int height) : color_space_converter(width, height) {
  for (int i = 0; i < 256; ++i) {
    A[i] = 104597 * (i - 128);
    B[i] = 132201 * (i - 128);
    C[i] = 25675 * (i - 128);
    D[i] = 53279 * (i - 128);
    Y[i] = 76309 * (i - 16);
  }
  std::fill(clamp_table, clamp_table + 384, uint8_t(0));
  for (int i = 0; i < 256; ++i) clamp_table[384 + i] = uint8_t(i);
  std::fill(clamp_table + 640, clamp_table + 1024, uint8_t(255));
  if (width <= 0 || height <= 0) return;
  size_t luma = size_t(width) * size_t(height);
  chroma_width = (size_t(width) + 1) / 2;
  chroma_height = (size_t(height) + 1) / 2;
  second_plane = luma;
  third_plane = luma + chroma_width * chroma_height;
  frame_bytes = luma + 2 * chroma_width * chroma_height;
}

bool yv_base_converter::convert_planes(tool::bytes source, tool::tslice<argb> destination, size_t u_at,
                                       size_t v_at, size_t step) const {
  if (!frame_bytes || source.length < frame_bytes || destination.length < size_t(width) * size_t(height))
    return false;
  const uint8_t* in = source.start;
  for (size_t r = 0; r < size_t(height); ++r) {
    const uint8_t* luma = in + r * size_t(width);
    const uint8_t* u = in + u_at + (r / 2) * chroma_width * step;
    const uint8_t* v = in + v_at + (r / 2) * chroma_width * step;
    argb* out = destination.start + r * size_t(width);
    // The chroma terms once per pixel pair: this loop is most of a playing video's work.
    size_t w = size_t(width), c = 0;
    for (size_t k = 0; c + 1 < w; c += 2, k += step) {
      int32_t red = A[v[k]], green = C[u[k]] + D[v[k]], blue = B[u[k]];
      out[c] = pixel(luma[c], red, green, blue);
      out[c + 1] = pixel(luma[c + 1], red, green, blue);
    }
    if (c < w) out[c] = pixel(luma[c], u[(c / 2) * step], v[(c / 2) * step]);
  }
  return true;
}

// Whole groups only, row after row, as far as the source and the destination go.
bool YUY2_space_converter::to_bitmap(tool::bytes source, tool::tslice<argb> destination) {
  size_t pixels = pixel_count(destination.length);
  if (!pixels) return true;
  size_t w = size_t(width);
  size_t row_bytes = chroma_width * 4;
  for (size_t r = 0; r * w < pixels; ++r) {
    size_t count = std::min(w, pixels - r * w);
    argb* out = destination.start + r * w;
    for (size_t c = 0, at = r * row_bytes; c < count; c += 2, at += 4) {
      if (at + 4 > source.length) return true;
      const uint8_t* group = source.start + at;
      out[c] = pixel(group[0], group[1], group[3]);
      if (c + 1 < count) out[c + 1] = pixel(group[2], group[1], group[3]);
    }
  }
  return true;
}

}  // namespace gool
