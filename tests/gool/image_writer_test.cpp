// The PNG and WebP writers: round trips through the readers (exact for opaque pixels, within
// 1 per channel for semi-transparent ones), straight alpha handed to WebP, quality clamping,
// and the formats that write nothing.
#include "gool/image_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "gool/premultiply.h"
#include "image_fixtures.h"
#include "tool/containers/array.h"

namespace {

using namespace image_test;

// Opaque, semi-transparent and transparent pixels, premultiplied.
tool::handle<gool::bitmap> sample() {
  tool::handle<gool::bitmap> bmp = new gool::bitmap(gool::size{4, 2}, true, true);
  // The colours are written straight and premultiplied below, so 0x80FF8040 is stored as
  // 0x80804020. Alpha 1 in 0x01FF0000 is the harshest case, since its red shrinks to 1 and must
  // survive the division on the way out and the multiplication on the way back.
  const gool::argb straight[] = {0xFF102030, 0x80FF8040, 0x40FFFFFF, 0x00000000,
                                 0xFFFFFFFF, 0xC0204060, 0x01FF0000, 0xFF000000};
  auto px = bmp->pixels_for_write();
  for (size_t i = 0; i < 8; ++i) px[i] = gool::premultiply(straight[i]);
  return bmp;
}

// The original pixel's alpha picks the limit: 255 uses opaque_tolerance, anything lower uses
// tolerance. A size mismatch returns here before the loop could index past the decoded pixels, but
// ASSERT leaves only this helper and the calling test goes on.
void expect_close(gool::bitmap& decoded, gool::bitmap& original, int tolerance, int opaque_tolerance = 0) {
  ASSERT_EQ(decoded.get_size(), original.get_size());
  for (size_t i = 0; i < original.pixels().length; ++i) {
    uint32_t a = decoded.pixels()[i], b = original.pixels()[i];
    int allowed = (b >> 24) == 255 ? opaque_tolerance : tolerance;
    // The channels become int before the subtraction, because an unsigned difference such as 3 - 5
    // would wrap instead of giving -2.
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_LE(std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)), allowed)
          << "pixel " << i << " got " << std::hex << a << " want " << b;
  }
}

// Encodes into a fresh array, so the returned count must equal the array's whole length. The
// decoded image may be null, which callers check before casting it.
tool::handle<gool::image> round_trip(uint32_t format, int quality, size_t* written = nullptr) {
  tool::array<uint8_t> out;
  size_t n = gool::image::encode(sample().ptr(), out, format, quality);
  if (written) *written = n;
  EXPECT_EQ(n, out.length());
  return gool::image::create_from_bytes(out.to_slice(), tool::chars("x"), nullptr);
}

TEST(ImageWriter, lossless_round_trips) {
  auto original = sample();
  // Format 7 with quality 0 is held to the same exactness as PNG.
  for (auto [name, format, quality] : {std::tuple{"png", 1u, 50}, std::tuple{"webp lossless", 7u, 0}}) {
    SCOPED_TRACE(name);
    auto img = round_trip(format, quality);
    ASSERT_TRUE(img && img->is_bitmap());
    EXPECT_EQ(img->format, format);
    expect_close(static_cast<gool::bitmap&>(*img), *original, 1);
  }
}

TEST(ImageWriter, webp_quality_clamps_and_lossy_stays_close) {
  tool::array<uint8_t> at_150, at_100;
  tool::handle<gool::bitmap> flat = new gool::bitmap(gool::size{16, 16}, false, true);
  flat->fill(0xFF3366CC);
  gool::image::encode(flat.ptr(), at_150, 7, 150);
  gool::image::encode(flat.ptr(), at_100, 7, 100);
  // Without this check two empty outputs would compare equal on the next line.
  ASSERT_GT(at_100.length(), 0u);
  EXPECT_EQ(at_150.to_slice(), at_100.to_slice());
  auto img = gool::image::create_from_bytes(at_100.to_slice(), tool::chars("x"), nullptr);
  ASSERT_TRUE(img && img->is_bitmap());
  // The fill is opaque, so only the limit of 4 applies here.
  expect_close(static_cast<gool::bitmap&>(*img), *flat, 0, 4);
}

TEST(ImageWriter, other_formats_and_empty_bitmaps_write_nothing) {
  tool::array<uint8_t> out;
  EXPECT_EQ(gool::image::encode(sample().ptr(), out, 3, 0), 0u);
  EXPECT_EQ(gool::image::encode(sample().ptr(), out, 0, 0), 0u);
  tool::handle<gool::bitmap> empty = new gool::bitmap(gool::size{0, 0}, true, false);
  EXPECT_EQ(gool::image::encode(empty.ptr(), out, 1, 0), 0u);
  EXPECT_EQ(gool::image::encode(empty.ptr(), out, 7, 0), 0u);
  // One array served all four calls, so a stray byte from any of them would show here.
  EXPECT_EQ(out.length(), 0u);
}

TEST(ImageWriter, png_appends_to_what_the_array_holds) {
  tool::array<uint8_t> out;
  out.push(0xAB);
  size_t n = gool::image::encode(sample().ptr(), out, 1, 0);
  ASSERT_GT(n, 8u);
  // The count covers only what this call wrote, hence one more for the byte pushed first; the PNG
  // signature then begins at index 1 with 0x89.
  EXPECT_EQ(out.length(), n + 1);
  EXPECT_EQ(out[0], 0xAB);
  EXPECT_EQ(out[1], 0x89);
}

}  // namespace
