// The image readers that gool::image::create_from_bytes tries in turn. Each reads the whole
// input and answers an image, or null for input it does not recognise or cannot decode.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace gool {

class image;

// Images beyond this many pixels (for animations: frames times the canvas) are refused before
// anything is allocated, whatever sizes the file declares. The fuzz build sets a far smaller
// bound, so that each input is decoded in well under a millisecond.
#ifdef VELKO_MAX_IMAGE_PIXELS
inline constexpr uint64_t max_image_pixels = VELKO_MAX_IMAGE_PIXELS;
#else
inline constexpr uint64_t max_image_pixels = uint64_t(1) << 28;
#endif
// Positive sides whose product (times the frame count) stays within max_image_pixels.
bool image_size_allowed(uint64_t width, uint64_t height, uint64_t frames = 1);

class image_reader {
public:
  image_reader(tool::bytes data, tool::chars name) : cursor(data.start), left(data.length), name(name) {}
  virtual ~image_reader() = default;
  virtual tool::handle<image> read() = 0;

  tool::bytes input() const { return tool::bytes(cursor, left); }

  const uint8_t* cursor;
  size_t left;
  tool::string name;
};

// The raw BGRA package: "BGRA", big-endian width and height, straight-alpha pixel rows.
class bgra_reader : public image_reader {
public:
  using image_reader::image_reader;
  tool::handle<image> read() override;
};

class gif_reader : public image_reader {
public:
  using image_reader::image_reader;
  tool::handle<image> read() override;
};

// PNG through libpng, with the animated-PNG chunks.
class png_reader : public image_reader {
public:
  using image_reader::image_reader;
  tool::handle<image> read() override;
};

class webp_reader : public image_reader {
public:
  using image_reader::image_reader;
  tool::handle<image> read() override;
};

// Everything else the system imaging component decodes (its first frame).
class wic_reader : public image_reader {
public:
  using image_reader::image_reader;
  tool::handle<image> read() override;
  // Whether the data starts as a file of the component's formats (JPEG, TIFF, BMP, ICO): any
  // other is refused before the component, and the application that holds it, is started.
  static bool recognizes(tool::bytes data);
};

}  // namespace gool
