// PNG files for tests of pictures read from disk: one of colours a function gives, one whose
// header claims a picture far beyond any reader's limit (with a valid checksum, so that only
// the size refuses it), and the pictures programs write, read back.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

struct png_picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB
  uint32_t centre() const { return pixels.empty() ? 0 : pixels[size_t(height / 2) * size_t(width) + size_t(width / 2)]; }
};

// Empty when the file cannot be read as a PNG.
inline png_picture read_png(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  png_picture out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_BGRA;
  out.pixels.resize(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
  out.width = int(image.width);
  out.height = int(image.height);
  return out;
}

// Colours are 0xAARRGGBB.
inline bool write_png_file(const std::string& path, int w, int h, uint32_t (*color)(int, int)) {
  std::vector<uint32_t> rows(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[size_t(y) * w + x] = color(x, y);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

inline uint32_t png_gradient(int x, int y) { return 0xFF000000u | uint32_t(x * 255 / 299) << 16 | uint32_t(y * 255 / 239) << 8 | 0x80; }

// A small picture's file with its header changed to 40,000 x 40,000 pixels.
inline bool write_huge_header_png(const std::string& path) {
  if (!write_png_file(path, 30, 20, png_gradient)) return false;
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const char side[] = {0x00, 0x00, char(0x9C), 0x40};
  bytes.replace(16, 4, side, 4);
  bytes.replace(20, 4, side, 4);
  uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
  for (int i = 0; i < 4; ++i) bytes[29 + i] = char(crc >> (24 - 8 * i));
  std::ofstream(path, std::ios::binary) << bytes;
  return true;
}

}  // namespace test_support
