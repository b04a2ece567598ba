// DIB headers and rows. Rows are stored bottom up unless the height is negative, each padded
// to four bytes; bit fields give the channel masks of 16- and 32-bit pixels.
#include "wic/dib_pixels.h"

#include <bit>

#include "base/byte_order.h"

namespace wic {

namespace {

// Decodes device-independent bitmaps into top-down B, G, R, A bytes. read_dib_header fills a
// dib_layout with size, depth, masks and palette and reports where that data ends; read_dib_rows
// then needs just the layout and the stored rows. decode_dib runs both for callers that want a
// finished image, with limits checked before it allocates. Callers that use the two steps
// themselves can adjust the layout in between.
constexpr uint32_t bi_rgb = 0;
constexpr uint32_t bi_bitfields = 3;
constexpr uint32_t bi_alphabitfields = 6;

// A masked channel scaled to 0..255.
uint8_t channel(uint32_t value, uint32_t mask) {
  // An empty mask would make the shift count 32 and the divisor 0.
  if (!mask) return 0;
  uint32_t bits = (value & mask) >> std::countr_zero(mask);
  uint32_t most = mask >> std::countr_zero(mask);
  // Scales by the mask's own maximum: under mask 0x7C00 a field of 16 gives 16 * 255 / 31 = 131,
  // and 31 gives 255. The product is 64-bit because a wide mask times 255 overflows 32 bits.
  return uint8_t(uint64_t(bits) * 255 / most);
}

void default_masks(dib_layout& layout) {
  if (layout.bits == 16) {
    layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
  } else {
    layout.masks[0] = 0xFF0000, layout.masks[1] = 0xFF00, layout.masks[2] = 0xFF;
  }
}

bool read_palette(const uint8_t* data, size_t size, size_t at, uint32_t used, size_t entry, dib_layout& layout,
                  size_t& end) {
  // A count of 0 means a full palette, such as 16 entries at 4 bits.
  uint32_t count = used ? used : 1u << layout.bits;
  if (count > 256) return false;
  // Checked in 64 bits before any entry is read. On success `end` is at most `size`, which
  // decode_dib relies on when it subtracts.
  if (at + uint64_t(count) * entry > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = data + at + i * entry;
    layout.palette.push_back(uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | 0xFF000000u);
  }
  end = at + count * entry;
  return true;
}

}  // namespace

// Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or
// 16 bytes. The 64-bit product keeps large widths from wrapping.
uint64_t dib_row_bytes(uint32_t width, uint16_t bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

// Expects a freshly made layout: palette entries are appended, and the alpha mask and top_down are
// not reset on every path. The first four bytes give the header's length, which selects the
// 12-byte form with 16-bit sizes or the longer form with signed 32-bit sizes.
bool read_dib_header(const uint8_t* data, size_t size, dib_layout& layout, size_t& header_end) {
  if (size < 12) return false;
  uint32_t header = winapi::load_le32(data);
  if (header == 12) {
    layout.width = winapi::load_le16(data + 4);
    layout.height = winapi::load_le16(data + 6);
    layout.bits = winapi::load_le16(data + 10);
    default_masks(layout);
    header_end = 12;
    if (layout.bits == 24) return true;
    // This form has no colour count, so the palette is always full, with three bytes an entry
    // instead of four.
    return (layout.bits == 1 || layout.bits == 4 || layout.bits == 8) &&
           read_palette(data, size, 12, 0, 3, layout, header_end);
  }
  if (header < 40 || header > size) return false;
  int32_t width = int32_t(winapi::load_le32(data + 4));
  int32_t height = int32_t(winapi::load_le32(data + 8));
  layout.bits = winapi::load_le16(data + 14);
  uint32_t compression = winapi::load_le32(data + 16);
  uint32_t used = winapi::load_le32(data + 32);
  // INT32_MIN has no positive counterpart, so the negation below would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  layout.width = uint32_t(width);
  layout.top_down = height < 0;
  layout.height = uint32_t(height < 0 ? -height : height);
  default_masks(layout);
  size_t at = header;
  bool fields = compression == bi_bitfields || compression == bi_alphabitfields;
  if (fields) {
    if (layout.bits != 16 && layout.bits != 32) return false;
    size_t mask_count = compression == bi_alphabitfields ? 4 : 3;
    // Version 2 and later headers carry the masks; the 40-byte header is followed by them.
    const uint8_t* masks = data + 40;
    // Masks after a 40-byte header push the following data back, to offset 52 for three masks or
    // 56 for four; in longer headers they lie inside and `at` stays put.
    if (header == 40) {
      if (at + mask_count * 4 > size) return false;
      at += mask_count * 4;
    }
    bool alpha_mask = header >= 56 || (header == 40 && mask_count == 4);
    // Headers between 40 and 56 bytes long may end before the masks do.
    if (40 + (alpha_mask ? 16u : 12u) > size) return false;
    for (size_t i = 0; i < 3; ++i) layout.masks[i] = winapi::load_le32(masks + i * 4);
    if (alpha_mask) layout.masks[3] = winapi::load_le32(masks + 12);
    // A stored alpha mask of 0 counts as no alpha, so such pixels come out opaque.
    layout.has_alpha_mask = layout.masks[3] != 0;
  } else if (compression != bi_rgb) {
    return false;
  }
  switch (layout.bits) {
    case 1:
    case 4:
    case 8:
      return read_palette(data, size, at, used, 4, layout, header_end);
    case 16:
    case 24:
    case 32:
      header_end = at;
      return true;
    default:
      return false;
  }
}

bool read_dib_rows(const dib_layout& layout, const uint8_t* pixels, size_t size, uint8_t* out, size_t stride) {
  uint64_t row_bytes = dib_row_bytes(layout.width, layout.bits);
  // Covers all the rows at once, so the loops below need no bounds checks on the source.
  if (row_bytes * layout.height > size) return false;
  uint32_t per_byte = layout.bits < 8 ? 8 / layout.bits : 1;
  for (uint32_t y = 0; y < layout.height; ++y) {
    // In a bottom-up image of 3 rows, output row 0 comes from stored row 2.
    const uint8_t* source = pixels + (layout.top_down ? y : layout.height - 1 - y) * row_bytes;
    auto* target = reinterpret_cast<uint8_t*>(out + y * stride);
    for (uint32_t x = 0; x < layout.width; ++x) {
      uint32_t word;
      if (layout.bits <= 8) {
        // The leftmost pixel sits in the highest bits: at 4 bits, x 0 shifts by 4 and x 1 by 0.
        uint32_t shift = 8 - layout.bits * (x % per_byte + 1);
        uint32_t index = (source[x / per_byte] >> shift) & ((1u << layout.bits) - 1);
        // The palette may be shorter than the depth allows; indexes past its end become opaque
        // black.
        word = index < layout.palette.size() ? layout.palette[index] : 0xFF000000u;
      } else if (layout.bits == 24) {
        const uint8_t* p = source + x * 3;
        word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u;
      } else {
        uint32_t value = layout.bits == 16 ? winapi::load_le16(source + x * 2) : winapi::load_le32(source + x * 4);
        uint8_t alpha = layout.has_alpha_mask ? channel(value, layout.masks[3]) : 255;
        word = uint32_t(channel(value, layout.masks[2])) | uint32_t(channel(value, layout.masks[1])) << 8 |
               uint32_t(channel(value, layout.masks[0])) << 16 | uint32_t(alpha) << 24;
      }
      target[x * 4 + 0] = uint8_t(word);
      target[x * 4 + 1] = uint8_t(word >> 8);
      target[x * 4 + 2] = uint8_t(word >> 16);
      target[x * 4 + 3] = uint8_t(word >> 24);
    }
  }
  return true;
}

bool decode_dib(const uint8_t* header, size_t header_size, const uint8_t* pixels, size_t pixel_size, dib_image& out) {
  dib_layout layout;
  size_t header_end = 0;
  if (!header || !read_dib_header(header, header_size, layout, header_end)) return false;
  if (layout.width > max_dib_side || layout.height > max_dib_side) return false;
  // Packed form: the rows follow the header data, and header_end never exceeds header_size after a
  // successful read.
  if (!pixels) {
    pixels = header + header_end;
    pixel_size = header_size - header_end;
  }
  // Refuses short data before the output is allocated, so a small input cannot demand a large
  // image.
  if (dib_row_bytes(layout.width, layout.bits) * layout.height > pixel_size) return false;
  out.width = layout.width;
  out.height = layout.height;
  out.bgra.assign(size_t(layout.width) * layout.height * 4, 0);
  return read_dib_rows(layout, pixels, pixel_size, out.bgra.data(), size_t(layout.width) * 4);
}

}  // namespace wic
