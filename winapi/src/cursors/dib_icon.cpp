// Colour rows give straight BGRA; when no pixel carries alpha (every format but some 32-bit
// pictures), the mask decides: a set mask bit is transparent.
#include "cursors/dib_icon.h"

#include "base/byte_order.h"
#include "cursors/icon_image.h"

namespace winapi {
namespace {

// Offsets count bytes from the start of the picture data, strides are bytes per row. palette_count
// stays 0 for 24 and 32 bits.
struct dib_layout {
  int width = 0, height = 0, bits = 0;
  size_t palette_offset = 0, palette_count = 0;
  size_t colour_offset = 0, colour_stride = 0, mask_offset = 0, mask_stride = 0;
};

bool read_layout(const uint8_t* data, size_t size, dib_layout& d) {
  uint32_t header_size = read_u32(data, size, 0);
  if (header_size < 40 || header_size > size) return false;
  // The signed cast keeps negative sizes negative, so the checks below refuse them.
  int64_t width = int32_t(read_u32(data, size, 4));
  int64_t double_height = int32_t(read_u32(data, size, 8));
  d.bits = read_u16(data, size, 14);
  uint32_t compression = read_u32(data, size, 16);
  uint32_t colours_used = read_u32(data, size, 32);
  if (compression != 0 || double_height <= 0 || !icon_size_acceptable(width, double_height / 2))
    return false;
  if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 24 && d.bits != 32) return false;
  d.width = int(width);
  d.height = int(double_height / 2);
  // A count of 0, or one not below the maximum, means a full palette: 256 entries at 8 bits.
  if (d.bits <= 8) d.palette_count = colours_used && colours_used < (1u << d.bits) ? colours_used : 1u << d.bits;
  d.palette_offset = header_size;
  d.colour_offset = d.palette_offset + d.palette_count * 4;
  // Rows are padded to 4 bytes: 17 pixels at 24 bits are 51 bytes and take 52.
  d.colour_stride = (size_t(d.width) * d.bits + 31) / 32 * 4;
  d.mask_offset = d.colour_offset + d.colour_stride * d.height;
  d.mask_stride = (size_t(d.width) + 31) / 32 * 4;
  // Some writers leave the mask out of 32-bit pictures; the colour rows must be there.
  return d.mask_offset <= size;
}

// `row` counts in file order, from the bottom. Formats below 32 bits return a zero top byte, which
// decode_dib_icon relies on when it looks for alpha.
uint32_t colour_at(const uint8_t* data, size_t size, const dib_layout& d, int x, int row) {
  const uint8_t* line = data + d.colour_offset + d.colour_stride * row;
  switch (d.bits) {
    case 32: return read_u32(line, 4 * size_t(d.width), 4 * size_t(x));
    case 24: return line[3 * x] | line[3 * x + 1] << 8 | line[3 * x + 2] << 16;
    default: {
      int per_byte = 8 / d.bits;
      // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      int shift = (per_byte - 1 - x % per_byte) * d.bits;
      size_t index = (line[x / per_byte] >> shift) & ((1 << d.bits) - 1);
      // A short palette may not cover every index; without this the colour rows behind it would be
      // read as palette entries.
      if (index >= d.palette_count) return 0;
      return read_u32(data, size, d.palette_offset + 4 * index) & 0xFFFFFF;
    }
  }
}

bool mask_transparent(const uint8_t* data, size_t size, const dib_layout& d, int x, int row) {
  size_t at = d.mask_offset + d.mask_stride * row + size_t(x / 8);
  // Mask bytes beyond the end of the data count as opaque, which covers pictures stored without a
  // mask.
  return at < size && (data[at] >> (7 - x % 8) & 1);
}

}  // namespace

// Works in two passes, because whether the mask applies is known only after every pixel has been
// searched for alpha. File row height - 1 becomes picture row 0.
bool decode_dib_icon(const uint8_t* data, size_t size, icon_image& out) {
  dib_layout d;
  if (!read_layout(data, size, d)) return false;
  out.width = d.width;
  out.height = d.height;
  out.pixels.assign(size_t(d.width) * d.height, 0);
  bool any_alpha = false;
  for (int y = 0; y < d.height; ++y) {
    int row = d.height - 1 - y;
    for (int x = 0; x < d.width; ++x) {
      uint32_t c = colour_at(data, size, d, x, row);
      any_alpha |= (c >> 24) != 0;
      out.pixels[size_t(y) * d.width + x] = c;
    }
  }
  if (any_alpha && d.bits == 32) return true;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      uint32_t& p = out.pixels[size_t(y) * d.width + x];
      // A transparent pixel becomes 0 as a whole, colour included; the others get full alpha.
      p = mask_transparent(data, size, d, x, d.height - 1 - y) ? 0 : (p & 0xFFFFFF) | 0xFF000000;
    }
  return true;
}

}  // namespace winapi
