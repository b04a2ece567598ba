// PNG encoding from memory rows into a byte sink, tuned for speed over size.
#include "gool/png_encode.h"

#include <png.h>

#include "gool/png_callbacks.h"

namespace gool::png {

namespace {

struct sink_target {
  byte_sink sink;
  void* context;
};

void write_bytes(png_structp png, png_bytep bytes, size_t count) {
  auto* target = static_cast<sink_target*>(png_get_io_ptr(png));
  if (!target->sink(target->context, bytes, count)) png_error(png, "PNG write error");
}
void flush_nothing(png_structp) {}

bool write_all(png_structp png, png_infop info, const uint8_t* const* rows, uint32_t width, uint32_t height,
               sink_target* target) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, target, write_bytes, flush_nothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Frames are written as fast as they are drawn: the fastest deflate level and one filter for
  // every row (the row above, which suits screen content), rather than trying five filters per
  // row at the default level; the files come out a little larger.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  png_set_bgr(png);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool encode_rows(const uint8_t* const* rows, uint32_t width, uint32_t height, byte_sink sink, void* context) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_on_error, ignore_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  sink_target target{sink, context};
  bool written = info && write_all(png, info, rows, width, height, &target);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return written;
}

}  // namespace gool::png
