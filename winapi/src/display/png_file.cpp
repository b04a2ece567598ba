// Writing through libpng's simplified interface, which reports its own errors as a failed
// call, so no long jump crosses this layer's frames. The simplified writer takes 8-bit alpha
// as straight, so the premultiplied pixels are divided out first.
#include "display/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace winapi::display {
namespace {

uint32_t unpremultiplied(uint32_t bgra) {
  uint32_t a = bgra >> 24;
  if (a == 0xFF || a == 0) return a ? bgra : 0;
  auto channel = [&](int shift) { return std::min<uint32_t>(255, (((bgra >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

bool write_png_file(const image& picture, const std::string& path) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  std::vector<uint32_t> straight(picture.pixels.size());
  for (size_t i = 0; i < straight.size(); ++i) straight[i] = unpremultiplied(picture.pixels[i]);
  png_image out;
  std::memset(&out, 0, sizeof out);
  out.version = PNG_IMAGE_VERSION;
  out.width = png_uint_32(picture.width);
  out.height = png_uint_32(picture.height);
  out.format = PNG_FORMAT_BGRA;
  // Headless runs write a picture per window and step: the fast settings take a third of the
  // default's time, and screen content compresses about as well with them.
  out.flags = PNG_IMAGE_FLAG_FAST;
  bool written = png_image_write_to_file(&out, path.c_str(), 0, straight.data(), 0, nullptr) != 0;
  png_image_free(&out);
  return written;
}

}  // namespace winapi::display
