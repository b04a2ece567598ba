// The EXIF orientation reader over JPEG headers built here: byte orders, value types, linked
// IFDs, damaged offsets and truncation.
#include "gool/jpeg_orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using byte_vector = std::vector<uint8_t>;

// A TIFF block in either byte order, written entry by entry.
struct tiff_writer {
  bool little;
  byte_vector out;

  // The default of 8 is the size of the header itself: two order letters, the 16-bit 42 and this
  // 4-byte offset. Whatever is written next is then the first IFD.
  explicit tiff_writer(bool little_endian, uint32_t first_ifd = 8) : little(little_endian) {
    out = little ? byte_vector{'I', 'I', 42, 0} : byte_vector{'M', 'M', 0, 42};
    u32(first_ifd);
  }
  void put(uint64_t v, int size) {
    // Little endian emits the lowest byte first, big endian the highest: 0x0112 with size 2
    // becomes 12 01 or 01 12.
    for (int i = 0; i < size; ++i) out.push_back(uint8_t(v >> 8 * (little ? i : size - 1 - i)));
  }
  void u16(uint32_t v) { put(v, 2); }
  void u32(uint32_t v) { put(v, 4); }
  // One IFD entry; a value of up to 4 bytes is given left-aligned as the field's bytes.
  void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t field) {
    u16(tag);
    u16(type);
    u32(count);
    u32(field);
  }
  // The value goes in as two 16-bit halves so that v0 takes the first two bytes of the field in
  // either byte order. Passing a small number to entry() would, in big endian, put it in the last
  // two bytes, where a reader of a SHORT does not look. With a count of 1, v1 is padding.
  void short_entry(uint16_t tag, uint16_t v0, uint16_t v1 = 0) {
    u16(tag);
    u16(3);
    u32(1);
    u16(v0);
    u16(v1);
  }
};

// The stored length is big endian and counts its own two bytes but not the marker, so a 65-byte
// table is written with 67. The data must stay within 65533 bytes, or the length loses its upper
// bits.
void append_segment(byte_vector& jpeg, uint8_t code, const byte_vector& data) {
  size_t length = data.size() + 2;
  jpeg.insert(jpeg.end(), {0xFF, code, uint8_t(length >> 8), uint8_t(length)});
  jpeg.insert(jpeg.end(), data.begin(), data.end());
}

// Offsets inside the TIFF block count from its byte order letters, so these six leading bytes are
// not part of them.
byte_vector exif_payload(const byte_vector& tiff) {
  byte_vector data = {'E', 'x', 'i', 'f', 0, 0};
  data.insert(data.end(), tiff.begin(), tiff.end());
  return data;
}

// SOI, an optional JFIF APP0, the EXIF APP1 (when given), a quantisation table and the SOS.
byte_vector jpeg_with(const byte_vector* tiff) {
  byte_vector jpeg = {0xFF, 0xD8};
  append_segment(jpeg, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  if (tiff) append_segment(jpeg, 0xE1, exif_payload(*tiff));
  append_segment(jpeg, 0xDB, byte_vector(65, 1));
  append_segment(jpeg, 0xDA, {1, 1, 0, 0, 63, 0});
  jpeg.insert(jpeg.end(), {0x12, 0x34, 0xFF, 0xD9});
  return jpeg;
}

// The smallest useful block: one entry, then a zero link that ends the chain of IFDs.
tiff_writer single_entry(bool little, uint16_t orientation) {
  tiff_writer t(little);
  t.u16(1);
  t.short_entry(0x0112, orientation);
  t.u32(0);
  return t;
}

struct read_result {
  bool ok;
  uint32_t orientation;
};
read_result read(const byte_vector& data) {
  // Starts at a value that no case expects, so the cases expecting 0 also prove that the reader
  // writes its result, even when it returns false.
  uint32_t o = 77;
  bool ok = gool::jpeg::read_orientation(tool::bytes(data.data(), data.size()), o);
  return {ok, o};
}

TEST(JpegOrientation, ValuesByteOrdersAndTypes) {
  struct a_case {
    const char* name;
    tiff_writer tiff;
    uint32_t expected;
  };
  // The field is written as one 32-bit number. In little endian a BYTE or SHORT value then lands
  // in the first bytes, where it belongs, which is why the small types use the default order.
  auto typed = [](uint16_t type, uint32_t count, uint32_t field, bool little = true) {
    tiff_writer t(little);
    t.u16(1);
    t.entry(0x0112, type, count, field);
    t.u32(0);
    return t;
  };
  // A value of 8 bytes after the IFD's next link.
  auto after_ifd = [](uint16_t type, uint64_t value, bool little = false) {
    tiff_writer t(little);
    t.u16(1);
    // The value is 8 bytes, too wide for the field, so the field holds its offset: 8 for the
    // header, 2 for the entry count, 12 for the entry and 4 for the next link make 26.
    t.entry(0x0112, type, 1, 26);
    t.u32(0);
    t.put(value, 8);
    return t;
  };
  // Copies the number's bit pattern. The memcpy fills b from its first byte, so on a little endian
  // host a float ends up in the low 32 bits that the callers cast out.
  auto bits = [](auto number) {
    uint64_t b = 0;
    std::memcpy(&b, &number, sizeof number);
    return b;
  };
  auto two_tags = [] {
    tiff_writer t(true);
    t.u16(2);
    t.short_entry(0x0112, 3);
    t.short_entry(0x0112, 5);
    t.u32(0);
    return t;
  };
  // Fractions are cut, not rounded: 13/2 and 2.75 give 6 and 2. A RATIONAL keeps its numerator in
  // the upper half because put() writes the high bytes first in big endian. The offset 0xFFFFFFFC
  // plus 8 bytes wraps to 4 in 32 bits, so a bounds check done in that width would pass it.
  std::vector<a_case> cases = {
      {"little endian 3", single_entry(true, 3), 3},
      {"big endian 6", single_entry(false, 6), 6},
      {"9 is invalid", single_entry(false, 9), 0},
      {"SHORT with count 2 takes the first", [] {
         tiff_writer t(false);
         t.u16(1);
         t.u16(0x0112), t.u16(3), t.u32(2), t.u16(8), t.u16(2);
         t.u32(0);
         return t;
       }(),
       8},
      {"BYTE", typed(1, 1, 7), 7},
      {"LONG", typed(4, 1, 5), 5},
      {"SLONG -1 is invalid", typed(9, 1, 0xFFFFFFFF), 0},
      {"ASCII holds no number", typed(2, 4, 0x00303036), 0},
      {"type 13 is skipped", typed(13, 1, 6), 0},
      {"count above 65536 is skipped", typed(3, 65537, 6), 0},
      {"RATIONAL 13/2", after_ifd(5, uint64_t(13) << 32 | 2), 6},
      {"RATIONAL over 0", after_ifd(5, uint64_t(13) << 32), 0},
      {"SRATIONAL -8/-2", after_ifd(10, uint64_t(uint32_t(-8)) << 32 | uint32_t(-2)), 4},
      {"FLOAT 2.75", typed(11, 1, uint32_t(bits(2.75f))), 2},
      {"FLOAT big endian", typed(11, 1, uint32_t(bits(3.5f)), false), 3},
      {"DOUBLE 4.5", after_ifd(12, bits(4.5)), 4},
      {"DOUBLE little endian", after_ifd(12, bits(1.0), true), 1},
      {"DOUBLE NaN", after_ifd(12, bits(std::nan(""))), 0},
      {"only the first tag counts", two_tags(), 3},
      {"value offset wrapping 32 bits", typed(5, 1, 0xFFFFFFFC), 0},
      {"first IFD beyond the data", [] {
         // A valid entry with orientation 6 follows at offset 8, so the expected 0 shows that the
         // reader obeys the header's offset.
         tiff_writer t(true, 0xFFFFFFF0);
         t.u16(1);
         t.short_entry(0x0112, 6);
         return t;
       }(),
       0},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    read_result r = read(jpeg_with(&c.tiff.out));
    // An unusable orientation does not fail the scan: each case here expects true, with 0 where no
    // valid value was found.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.orientation, c.expected);
  }
}

TEST(JpegOrientation, LinkedIfds) {
  // IFD0 links an EXIF IFD at 26 that carries the tag.
  tiff_writer linked(true);
  linked.u16(1);
  // The linked IFD starts at 8 + 2 + 12 + 4 = 26, right behind this one's next link.
  linked.entry(0x8769, 4, 1, 26);
  linked.u32(0);
  linked.u16(1);
  linked.short_entry(0x0112, 7);
  linked.u32(0);
  EXPECT_EQ(read(jpeg_with(&linked.out)).orientation, 7u);

  // An IFD that links itself from every entry, with the tag last: the walk goes at most four
  // levels down and still finds it, quickly.
  tiff_writer loop(false);
  // Exploring each link on four levels in full would take 2000^4, about 1.6e13 visits, so the test
  // ends in reasonable time only if the walk stops early. The block takes 8 + 2 + 2001 * 12 + 4 =
  // 24026 bytes, which still fits one segment.
  const int links = 2000;
  loop.u16(links + 1);
  for (int i = 0; i < links; ++i) loop.entry(i % 2 ? 0x8769 : 0xA005, 4, 1, 8);
  loop.short_entry(0x0112, 5);
  loop.u32(0);
  read_result r = read(jpeg_with(&loop.out));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.orientation, 5u) << "found on the deepest level, first";

  // The same loop with a single link, where the tag comes right after it.
  tiff_writer shallow(false);
  shallow.u16(2);
  shallow.entry(0x8769, 4, 1, 8);
  shallow.short_entry(0x0112, 5);
  shallow.u32(0);
  EXPECT_EQ(read(jpeg_with(&shallow.out)).orientation, 5u);
}

TEST(JpegOrientation, ScanResults) {
  byte_vector plain = jpeg_with(nullptr);
  tiff_writer six = single_entry(false, 6);
  byte_vector with_exif = jpeg_with(&six.out);
  byte_vector cut = with_exif;
  // The 20 bytes are the 4 closing bytes, the 10-byte SOS segment and the last 6 bytes of the
  // quantisation table, whose declared length then runs past the end. The scan fails, yet the
  // orientation read before it is kept.
  cut.erase(cut.end() - 20, cut.end());  // inside the SOS segment, after the orientation was read
  byte_vector no_sos = {0xFF, 0xD8, 0xFF, 0xD9, 0, 2};
  // A stray 0x00 and a run of 0xFF bytes come before the code 0xDA; both are passed over.
  byte_vector fill = {0xFF, 0xD8, 0x00, 0xFF, 0xFF, 0xFF, 0xDA, 0, 2};
  // A length of 1 cannot even cover the length field's own two bytes.
  byte_vector short_length = {0xFF, 0xD8, 0xFF, 0xE1, 0, 1};
  byte_vector bad_exif = {0xFF, 0xD8};
  // The TIFF block stops after its order letters, with no room for the 42 or the first offset.
  append_segment(bad_exif, 0xE1, {'E', 'x', 'i', 'f', 0, 0, 'I', 'I'});
  append_segment(bad_exif, 0xDA, {});
  // The rows hold references, so the vectors must outlive the table.
  struct a_case {
    const char* name;
    const byte_vector& data;
    bool ok;
    uint32_t orientation;
  };
  const byte_vector empty, not_jpeg = {0x89, 'P', 'N', 'G'}, soi_only = {0xFF, 0xD8};
  a_case cases[] = {
      {"no APP1", plain, true, 0},
      {"EXIF 6", with_exif, true, 6},
      {"cut inside a segment", cut, false, 6},
      {"empty", empty, false, 0},
      {"not a JPEG", not_jpeg, false, 0},
      {"SOI only", soi_only, false, 0},
      {"end of image first", no_sos, false, 0},
      {"fill bytes before the marker", fill, true, 0},
      {"length below 2", short_length, false, 0},
      {"EXIF block too short", bad_exif, true, 0},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    read_result r = read(c.data);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.orientation, c.orientation);
  }
}

}  // namespace
