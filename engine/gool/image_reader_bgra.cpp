// The raw BGRA package: exactly width x height x 4 pixel bytes after the 12-byte header,
// nothing after them; the straight-alpha pixels are premultiplied into the bitmap.
#include <cstring>

#include "gool/bitmap.h"
#include "gool/image_reader.h"
#include "gool/premultiply.h"
#include "tool/codecs/byte_order.h"

namespace gool {

namespace {

constexpr size_t header_size = 12;


}  // namespace

tool::handle<image> bgra_reader::read() {
  if (left < header_size || std::memcmp(cursor, "BGRA", 4) != 0) return nullptr;
  uint64_t width = tool::load_be32(cursor + 4);
  uint64_t height = tool::load_be32(cursor + 8);
  // 32-bit sides make the product exact in 64 bits.
  if (width * height * 4 != left - header_size) return nullptr;
  decoded_share share;
  if (!share.add(width, height)) return nullptr;
  tool::handle<bitmap> bmp = new bitmap(size{int(width), int(height)}, true, false);
  tool::tslice<argb> px = bmp->pixels_for_overwrite();
  if (px.length != width * height) return nullptr;
  std::memcpy(px.start, cursor + header_size, px.length * 4);
  premultiply_all(px);
  bmp->decoded = std::move(share);
  return bmp.ptr();
}

}  // namespace gool
