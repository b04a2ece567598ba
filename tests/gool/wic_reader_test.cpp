// Formats read through the system imaging component: JPEG, BMP, ICO and TIFF files made by
// ImageMagick; format code 0 (6 for icons) and its data URL; the 24,000-pixel side bound.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "image_fixtures.h"

namespace {

using namespace image_test;

// Compares the four bytes one at a time, alpha included. The bytes are cast to int before the
// subtraction, since an unsigned difference would wrap when b is larger.
bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(WicReader, formats_of_the_imaging_component) {
  temp_folder dir;
  struct format_case {
    const char* file;
    const char* command;
    uint32_t pixel;  // premultiplied, at (1, 1)
    int tolerance;
    // The default serves the rows that name no format; the icon row is the one that overrides it.
    uint32_t format = gool::format_unknown;
  } cases[] = {
      {"a.jpg", " -size 8x6 xc:'#3080c0' -quality 100 a.jpg", 0xFF3080C0, 3},
      {"a.bmp", " -size 8x6 xc:'#3080c0' BMP3:a.bmp", 0xFF3080C0, 0},
      {"p.bmp", " -size 8x6 xc:'#3080c0' -type palette BMP3:p.bmp", 0xFF3080C0, 0},
      {"t.bmp", " -size 8x6 'xc:rgba(255,0,0,0.5)' BMP:t.bmp", 0x80800000, 1},
      {"a.ico", " -size 8x6 'xc:rgba(0,0,255,0.5)' a.ico", 0x80000080, 1, gool::format_icon},
      {"a.tif", " -size 8x6 'xc:rgba(0,255,0,0.5)' a.tif", 0x80008000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(dir.run(magick + c.command));
    auto img = decode(dir.read(c.file));
    ASSERT_TRUE(img && img->is_bitmap());
    auto& bmp = static_cast<gool::bitmap&>(*img);
    EXPECT_EQ(img->format, c.format);
    EXPECT_EQ(bmp.get_size().height, 6);
    // Index 9 is pixel (1, 1) in rows of 8: 1 * 8 + 1. Half-transparent red is expected
    // premultiplied, as 0x80800000 and not 0x80FF0000.
    EXPECT_TRUE(near(bmp.pixels()[9], c.pixel, c.tolerance)) << std::hex << bmp.pixels()[9];
  }
}

TEST(WicReader, jpeg_data_url_is_png) {
  temp_folder dir;
  ASSERT_TRUE(dir.run(magick + " -size 2x2 xc:white w.jpg"));
  auto img = decode(dir.read("w.jpg"));
  ASSERT_TRUE(img);
  // Has to come before to_data_url, which changes the format of the image to PNG, as the last
  // check shows.
  EXPECT_STREQ(gool::image::mime_type_of(img->format), "image/unknown");
  tool::string url = img->to_data_url();
  // 22 is the length of the prefix up to and including the comma; the encoded data after it is not
  // compared.
  EXPECT_EQ(tool::chars(url.c_str(), 22), tool::chars("data:image/png;base64,"));
  EXPECT_EQ(img->format, gool::format_png);
}

TEST(WicReader, sides_above_the_bitmap_limit_are_refused) {
  temp_folder dir;
  ASSERT_TRUE(dir.run(magick + " -size 16x16 xc:gray small.jpg"));
  byte_vector jpeg = dir.read("small.jpg");
  // Patch the frame header (SOF0): precision, then height and width, big-endian.
  size_t sof = 2;
  while (sof + 4 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) sof += 2 + (jpeg[sof + 2] << 8 | jpeg[sof + 3]);
  // The loop starts behind the two-byte start marker and steps over each segment by its marker and
  // its length field, which counts itself. From the marker at sof, the length is at +2, the
  // precision at +4, the height at +5 and the width at +7 and +8, so those bytes must exist before
  // they are patched.
  ASSERT_LT(sof + 9, jpeg.size());
  // The boundary lies between 16384 and 16385: the first still decodes and the next is refused.
  const std::pair<int, bool> widths[] = {{16384, true}, {16385, false}, {24000, false}};
  for (auto [width, decodes] : widths) {
    SCOPED_TRACE(width);
    byte_vector patched = jpeg;
    // Just the declared width changes, high byte first: 16384 is 0x40, 0x00. The height and the
    // compressed data stay those of the 16 x 16 picture, so the 16384 case decodes with far less
    // data than its header declares.
    patched[sof + 7] = uint8_t(width >> 8);
    patched[sof + 8] = uint8_t(width);
    EXPECT_EQ(bool(decode(patched)), decodes);
  }
}

}  // namespace
