// Bitmaps resampled on the CPU: shrinking averages what each pixel covers, growing
// interpolates between pixel centres, on both axes; premultiplied words stay so.
#include <gtest/gtest.h>

#include <vector>

#include "gool/bitmap_resample.h"

namespace {

using gool::argb;
using pixels = std::vector<argb>;

argb level(int v) { return gool::make_argb(uint8_t(v), uint8_t(v), uint8_t(v)); }

tool::handle<gool::bitmap> resample_source(gool::size sz, const pixels& words) {
  tool::handle<gool::bitmap> b(new gool::bitmap(sz, true, true));
  EXPECT_TRUE(b->set_pixels({words.data(), words.size()}));
  return b;
}

// The top left pixel is black, and each 2 x 2 block holds two black and two white pixels, with a
// mean of 127.5.
pixels checker(int side) {
  pixels p;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) p.push_back((x + y) % 2 ? level(255) : level(0));
  return p;
}

TEST(BitmapResample, PixelsOfTheNewSize) {
  struct a_case {
    const char* name;
    gool::size from;
    pixels in;
    gool::size to;
    pixels out;
  };
  // Halving the checker rounds 127.5 to 128. From three to two, each new pixel covers 1.5 old
  // ones: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5 = 150. From two to four, the new
  // centres fall at -0.25, 0.25, 0.75 and 1.25 of the old positions: the outer ones repeat the
  // edge, the inner ones give 63.75 and 191.25, so 64 and 191. In the mixed case the pairs of a
  // row are averaged and the single row is repeated.
  const a_case cases[] = {
      {"a checker halved is grey", {4, 4}, checker(4), {2, 2}, pixels(4, level(128))},
      {"three to two: each source pixel by its overlap", {3, 1}, {level(0), level(90), level(180)}, {2, 1}, {level(30), level(150)}},
      {"two to four: between the centres, the edges repeat", {2, 1}, {level(0), level(255)}, {4, 1},
       {level(0), level(64), level(191), level(255)}},
      {"the same downwards", {1, 2}, {level(0), level(255)}, {1, 4}, {level(0), level(64), level(191), level(255)}},
      {"premultiplied half red and clear average to a quarter", {2, 1}, {0x80800000u, 0}, {1, 1}, {0x40400000u}},
      {"one pixel fills a large square", {1, 1}, {0xFF336699u}, {256, 256}, pixels(256 * 256, 0xFF336699u)},
      {"shrinking one axis and growing the other", {4, 1}, {level(0), level(0), level(255), level(255)}, {2, 2},
       {level(0), level(255), level(0), level(255)}},
      {"the same size is a copy", {2, 2}, checker(2), {2, 2}, checker(2)},
  };
  for (const a_case& c : cases) {
    tool::handle<gool::bitmap> b = resample_source(c.from, c.in);
    tool::handle<gool::bitmap> r = gool::resampled(*b, c.to);
    // A null result ends the test here, because the following lines dereference it.
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->get_size(), c.to) << c.name;
    tool::slice<argb> got = r->pixels();
    EXPECT_EQ(pixels(got.begin(), got.end()), c.out) << c.name;
  }
}

// A target side of zero or below, or a source without pixels, yields a null handle, so callers
// have to test the result before using it.
TEST(BitmapResample, NothingToResampleGivesNull) {
  tool::handle<gool::bitmap> b = resample_source({2, 2}, checker(2));
  EXPECT_FALSE(gool::resampled(*b, {0, 48}));
  EXPECT_FALSE(gool::resampled(*b, {48, -1}));
  tool::handle<gool::bitmap> empty(new gool::bitmap(gool::size{0, 0}, true, true));
  EXPECT_FALSE(gool::resampled(*empty, {48, 48}));
}

}  // namespace
