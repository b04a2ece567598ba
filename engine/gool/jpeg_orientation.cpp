// The EXIF orientation of a JPEG file. The marker segments are scanned up to the start of
// scan; an "Exif" APP1 segment holds a TIFF structure whose first IFD (and the EXIF and
// interoperability IFDs it links, a few levels deep) may carry tag 274. Every offset is
// checked against the TIFF data in 64-bit arithmetic before it is read, so that 32-bit
// offsets near the top of their range cannot wrap past the checks.
#include "gool/jpeg_orientation.h"

#include <cmath>
#include <cstring>

namespace gool::jpeg {
namespace {

constexpr uint16_t tag_orientation = 0x0112;
constexpr uint16_t tag_exif_ifd = 0x8769;
constexpr uint16_t tag_interop_ifd = 0xA005;
constexpr int deepest_ifd = 4;
constexpr uint32_t most_values = 65536;
// Entries examined per segment: IFDs that link to each other would otherwise multiply the
// walk by their entry count at every level.
constexpr int entry_budget = 65536;

// Bytes of one value of TIFF types 0..12.
constexpr uint8_t type_sizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// The TIFF data of one segment with its byte order.
struct tiff_data {
  tool::bytes data;
  bool little_endian;

  bool has(uint64_t offset, uint64_t size) const { return offset + size <= data.length; }
  uint64_t read(uint64_t at, int size) const {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = v << 8 | data[at + (little_endian ? size - 1 - i : i)];
    return v;
  }
  uint16_t u16(uint64_t at) const { return uint16_t(read(at, 2)); }
  uint32_t u32(uint64_t at) const { return read(at, 4); }
};

// The first value at `at` as a number, by TIFF type; types that hold no number give 100.
double number_value(const tiff_data& t, uint64_t at, uint16_t type) {
  auto ratio = [](double n, double d) { return d == 0 ? 0.0 : n / d; };
  switch (type) {
    case 1: return t.data[at];
    case 3: return t.u16(at);
    case 4: return t.u32(at);
    case 5: return ratio(t.u32(at), t.u32(at + 4));
    case 6: return int8_t(t.data[at]);
    case 8: return int16_t(t.u16(at));
    case 9: return int32_t(t.u32(at));
    case 10: return ratio(int32_t(t.u32(at)), int32_t(t.u32(at + 4)));
    case 11: {
      uint32_t bits = t.u32(at);
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case 12: {
      uint64_t bits = t.read(at, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    default: return 100;
  }
}

// A number truncated to an orientation; anything outside 0..8 (NaN included) is invalid: 0.
uint32_t orientation_of(double v) {
  double t = std::trunc(v);
  return t >= 0 && t <= 8 ? uint32_t(t) : 0;
}

class ifd_walk {
public:
  ifd_walk(const tiff_data& tiff, uint32_t& orientation) : tiff_(tiff), orientation_(orientation) {}

  void walk(uint64_t offset, int depth) {
    if (depth > deepest_ifd || !tiff_.has(offset, 2)) return;
    uint16_t count = tiff_.u16(offset);
    for (uint64_t i = 0, entry = offset + 2; i < count && tiff_.has(entry, 12); ++i, entry += 12) {
      if (--budget_ < 0) return;
      examine(entry, depth);
    }
  }

private:
  void examine(uint64_t entry, int depth) {
    uint16_t tag = tiff_.u16(entry), type = tiff_.u16(entry + 2);
    uint32_t count = tiff_.u32(entry + 4);
    if (type >= 13 || count > most_values) return;
    uint64_t size = uint64_t(count) * type_sizes[type];
    uint64_t value_at = size > 4 ? tiff_.u32(entry + 8) : entry + 8;
    if (!tiff_.has(value_at, size)) return;
    if (tag == tag_orientation) {
      if (orientation_tags_++ == 0) orientation_ = orientation_of(number_value(tiff_, value_at, type));
    } else if (tag == tag_exif_ifd || tag == tag_interop_ifd) {
      uint32_t linked = tiff_.u32(entry + 8);
      if (linked < tiff_.data.length) walk(linked, depth + 1);
    }
  }

  const tiff_data& tiff_;
  uint32_t& orientation_;
  int orientation_tags_ = 0;
  int budget_ = entry_budget;
};

// An APP1 segment's data; anything but a well-formed "Exif" block is ignored.
void read_app1(tool::bytes segment, uint32_t& orientation) {
  static const uint8_t exif[4] = {'E', 'x', 'i', 'f'};
  if (segment.length < 14 || std::memcmp(segment.start, exif, 4) != 0) return;
  tiff_data tiff{segment.sub(6), segment[6] == 'I' && segment[7] == 'I'};
  uint32_t first_ifd = tiff.u32(4);
  // The segment length counts its two length bytes: the TIFF data is 8 bytes shorter.
  int64_t segment_length = int64_t(segment.length) + 2;
  bool accepted = (first_ifd >= 8 && first_ifd <= 16) || (first_ifd > 16 && first_ifd <= segment_length - 16);
  if (accepted) ifd_walk(tiff, orientation).walk(first_ifd, 0);
}

// Moves past the next marker (a byte other than 0xFF after a 0xFF); false at the end.
bool next_marker(tool::bytes data, size_t& pos, uint8_t& code) {
  for (; pos + 1 < data.length; ++pos)
    if (data[pos] == 0xFF && data[pos + 1] != 0xFF) {
      code = data[pos + 1];
      pos += 2;
      return true;
    }
  return false;
}

}  // namespace

bool read_orientation(tool::bytes data, uint32_t& orientation) {
  orientation = 0;
  if (data.length < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t pos = 2;
  uint8_t code;
  while (next_marker(data, pos, code)) {
    if (pos + 2 > data.length) return false;
    size_t length = size_t(data[pos]) << 8 | data[pos + 1];
    if (length < 2 || pos + length > data.length) return false;
    tool::bytes segment = data.sub(pos + 2, length - 2);
    pos += length;
    if (code == 0xD9) return false;
    if (code == 0xDA) return true;
    if (code == 0xE1) read_app1(segment, orientation);
  }
  return false;
}

}  // namespace gool::jpeg
