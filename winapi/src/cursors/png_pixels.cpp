// Decoding through libpng's simplified interface: it catches its own errors and reports them as
// a failed call, so no long jump ever crosses this layer's frames.
#include "cursors/png_pixels.h"

#include <png.h>

#include <cstring>

#include "cursors/icon_image.h"

namespace winapi {

bool is_png(const uint8_t* data, size_t size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && memcmp(data, signature, 8) == 0;
}

bool decode_png_icon(const uint8_t* data, size_t size, icon_image& out) {
  return decode_png_picture(data, size, max_icon_side, max_icon_area, out);
}

bool decode_png_picture(const uint8_t* data, size_t size, int64_t max_side, int64_t max_area, icon_image& out) {
  if (!is_png(data, size)) return false;
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  int64_t w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || w > max_side || h > max_side || w * h > max_area) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace winapi
