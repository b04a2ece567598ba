// The decoding chain: the raw BGRA package and its length rule, one- and two-frame GIFs,
// the MIME types of the format codes, and the EXIF orientation applied to decoded photos.
#include "gool/image_reader.h"

#include <gtest/gtest.h>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "image_fixtures.h"
#include "test_application.h"

namespace {

using namespace image_test;

TEST(ImageReader, bgra_package) {
  // Straight blue 50% and opaque red; the reader premultiplies.
  auto img = decode(bgra_package(2, 1, {255, 0, 0, 128, 0, 0, 255, 255}));
  ASSERT_TRUE(img && img->is_bitmap());
  auto& bmp = static_cast<gool::bitmap&>(*img);
  EXPECT_EQ(img->format, gool::format_bgra);
  EXPECT_EQ(img->url, tool::string("mem:x"));
  EXPECT_EQ(bmp.get_size(), (gool::size{2, 1}));
  // The package stores bytes as B, G, R, A. Blue 255 at alpha 128 premultiplies to 255 x 128 / 255
  // = 128, giving 0x80000080.
  EXPECT_EQ(bmp.pixels()[0], 0x80000080u);
  EXPECT_EQ(bmp.pixels()[1], 0xFFFF0000u);
  // A package is a 12-byte header plus exactly width x height x 4 bytes. For 2 x 1 that is 8 pixel
  // bytes, so 9 and 7 miss it from both sides. 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32
  // bits and would then match the empty pixel data.
  const std::pair<const char*, byte_vector> refused[] = {
      {"one byte too many", bgra_package(2, 1, byte_vector(9, 0))},
      {"one byte short", bgra_package(2, 1, byte_vector(7, 0))},
      {"sides whose product overflows 32 bits", bgra_package(0x10000, 0x10000, byte_vector(0, 0))},
      {"zero width", bgra_package(0, 5, {})},
      {"four bytes", {'B', 'G', 'R', 'A'}},
  };
  for (const auto& [name, bytes] : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(decode(bytes));
  }
}

TEST(ImageReader, gif_frames) {
  // A single frame decodes to a plain bitmap, so its pixels can be read after the cast.
  auto one = decode(make_gif({1}, 20));
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->is_bitmap());
  EXPECT_EQ(one->format, gool::format_gif);
  EXPECT_EQ(static_cast<gool::bitmap&>(*one).pixels()[0], 0xFF0000FFu);
  auto two = decode(make_gif({0, 1}, 20));
  ASSERT_TRUE(two);
  // Two frames give another image class, so casting to bitmap would be wrong here; only the size
  // and format are checked.
  EXPECT_FALSE(two->is_bitmap());
  EXPECT_EQ(two->format, gool::format_gif);
  EXPECT_EQ(two->get_size(), (gool::size{1, 1}));
}

TEST(ImageReader, mime_types_of_format_codes) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "image/unknown"}, {1, "image/png"}, {2, "image/jpeg"}, {3, "image/gif"},
      {4, "image/bmp"},     {5, "image/svg"}, {6, "image/vnd.microsoft.icon"}, {7, "image/webp"}};
  for (const auto& [code, type] : cases) EXPECT_STREQ(gool::image::mime_type_of(code), type) << code;
  // Code 0 has a name of its own, while the first code past the list gives null.
  EXPECT_EQ(gool::image::mime_type_of(8), nullptr);
}

TEST(ImageReader, short_and_unknown_input_gives_null) {
  EXPECT_FALSE(decode({1, 2, 3, 4}));
  EXPECT_FALSE(decode(byte_vector(64, 0x5A)));
}

// The last reader starts the system imaging component: only data that starts as one of its
// formats may reach it.
TEST(ImageReader, only_the_imaging_component_formats_reach_it) {
  // The factory is counted and then withheld, so decoding fails in each case and only the count
  // tells whether the last reader was reached.
  struct counting_application : gool::test_doubles::test_application {
    int factory_asks = 0;
    void* get_wic_factory() override {
      ++factory_asks;
      return nullptr;
    }
  };
  // The handle keeps the application alive for as long as it is the current one.
  tool::handle<counting_application> app = new counting_application;
  gool::application::set_current(app.ptr());
  const struct {
    const char* name;
    byte_vector bytes;
    int asks;
  } cases[] = {
      {"a PNG the PNG reader refuses", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'}, 0},
      {"bytes of no format", byte_vector(64, 0x5A), 0},
      {"a cut JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, 1},
      {"a cut BMP", {'B', 'M', 0, 0, 0, 0}, 1},
      {"a cut little-endian TIFF", {'I', 'I', '*', 0, 8, 0}, 1},
      {"a cut big-endian TIFF", {'M', 'M', 0, '*', 0, 8}, 1},
      {"a cut ICO", {0, 0, 1, 0, 1, 0}, 1},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a count never carries over to the next.
    app->factory_asks = 0;
    EXPECT_FALSE(decode(c.bytes)) << c.name;
    EXPECT_EQ(app->factory_asks, c.asks) << c.name;
  }
  // Taken back before the handle goes out of scope, so later tests do not meet this application.
  gool::application::set_current(nullptr);
}

TEST(ImageReader, size_bound_counts_area_and_frames) {
  // 16384 x 16384 = 268435456 pixels is still allowed; one more row is not.
  EXPECT_TRUE(gool::image_size_allowed(16384, 16384));
  EXPECT_FALSE(gool::image_size_allowed(16384, 16385));
  EXPECT_FALSE(gool::image_size_allowed(0, 10));
  // Frames multiply the area: 268 frames make 268000000 pixels, under the bound, and 269 make
  // 269000000, over it.
  EXPECT_TRUE(gool::image_size_allowed(1000, 1000, 268));
  EXPECT_FALSE(gool::image_size_allowed(1000, 1000, 269));
  EXPECT_FALSE(gool::image_size_allowed(1, 1, 0));
}

// A JPEG with an EXIF block holding only the orientation tag, inserted after its SOI marker.
byte_vector with_orientation(const byte_vector& jpeg, uint16_t orientation) {
  // After the Exif prefix comes a little-endian TIFF header, then a directory with one entry: tag
  // 0x0112, a 16-bit value, count 1. The last four zeros say that no further directory follows.
  byte_vector exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                      0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0, 0, 0, 0, 0};
  byte_vector out(jpeg.begin(), jpeg.begin() + 2);
  // The segment length counts its own two bytes but not the marker: 32 + 2 = 34. It is written
  // high byte first, unlike the little-endian data inside.
  uint16_t length = uint16_t(exif.size() + 2);
  out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), exif.begin(), exif.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

TEST(ImageReader, exif_orientation_turns_the_photo) {
  temp_folder dir;
  // 16 x 8: left half red, right half blue; quality 100 keeps the halves apart.
  ASSERT_TRUE(dir.run(magick + " -size 8x8 xc:red -size 8x8 xc:blue +append -quality 100 photo.jpg"));
  byte_vector photo = dir.read("photo.jpg");
  // Loose limits, because JPEG is lossy and does not return the exact colours.
  auto red = [](uint32_t p) { return ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 60; };
  // Orientations 5 to 8 swap the sides, so 16 x 8 becomes 8 x 16. Orientation 3 is a half turn,
  // which brings a blue corner to (0, 0); 6 is a clockwise quarter turn, which brings the red
  // bottom left corner there.
  struct orientation_case {
    uint16_t orientation;
    gool::size size;
    bool red_top_left;   // is the pixel at (0, 0) red?
  } cases[] = {{1, {16, 8}, true}, {2, {16, 8}, false}, {3, {16, 8}, false}, {4, {16, 8}, true},
               {5, {8, 16}, true}, {6, {8, 16}, true},  {7, {8, 16}, false}, {8, {8, 16}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    auto img = decode(with_orientation(photo, c.orientation));
    ASSERT_TRUE(img && img->is_bitmap());
    auto& bmp = static_cast<gool::bitmap&>(*img);
    EXPECT_EQ(bmp.get_size(), c.size);
    EXPECT_EQ(red(bmp.pixels()[0]), c.red_top_left);
  }
}

}  // namespace
