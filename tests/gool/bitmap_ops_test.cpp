// Pixel operations of filters and shadows: the five-colour scheme and its ramp, shades of one
// colour, contrast, brightness and gamma, the vertical flip, and the stack blur against the
// triangle-weighted mean it stands for.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "gool/bitmap.h"

namespace {

using gool::argb;
using pixels = std::vector<argb>;

// EXPECT is used because ASSERT returns without a value and cannot stand in a function that
// returns a handle. A refused size is reported, and the test goes on with the fresh pixels.
tool::handle<gool::bitmap> bitmap_of(int width, int height, const pixels& words) {
  tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{width, height}, true, true));
  EXPECT_TRUE(b->set_pixels({words.data(), words.size()}));
  return b;
}

// Returns a copy, so the result stays a snapshot when the bitmap is changed afterwards.
pixels words_of(gool::bitmap& b) {
  tool::slice<argb> p = b.pixels();
  return pixels(p.begin(), p.end());
}

argb grey(int v) { return gool::make_argb(uint8_t(v), uint8_t(v), uint8_t(v)); }

TEST(BitmapOps, ContrastBrightnessGamma) {
  struct a_case {
    const char* name;
    float contrast, brightness, gamma;
    int in, out;
  };
  // The expected values follow 128 + (in - 128) * 2 * contrast, then + 256 * (brightness - 0.5),
  // then 256 * (v / 256) ^ gamma, clamped to 0..255. Contrast 1 on 100 gives 128 - 56 = 72. Gamma
  // 2 on 255 gives 254.004, hence 254: the scale is 256, not 255. With contrast 1e30 the clamp has
  // to come before the conversion to int, since converting a float out of range is undefined.
  a_case cases[] = {
      {"identity", 0.5f, 0.5f, 1.0f, 100, 100},
      {"contrast 1 doubles the distance from 128", 1.0f, 0.5f, 1.0f, 100, 72},
      {"contrast 1 clamps", 1.0f, 0.5f, 1.0f, 200, 255},
      {"contrast 0 gives 128", 0.0f, 0.5f, 1.0f, 30, 128},
      {"brightness 1 adds 128", 0.5f, 1.0f, 1.0f, 100, 228},
      {"brightness 1 clamps", 0.5f, 1.0f, 1.0f, 200, 255},
      {"brightness 0 takes 128", 0.5f, 0.0f, 1.0f, 100, 0},
      {"gamma 2", 0.5f, 0.5f, 2.0f, 128, 64},
      {"gamma 2 at the top", 0.5f, 0.5f, 2.0f, 255, 254},
      {"gamma 0.5", 0.5f, 0.5f, 0.5f, 64, 128},
      {"enormous contrast", 1e30f, 0.5f, 1.0f, 100, 0},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = bitmap_of(1, 1, {grey(c.in)});
    b->adjust_contrast_brightness_gamma(c.contrast, c.brightness, c.gamma);
    EXPECT_EQ(words_of(*b)[0], grey(c.out));
  }
  // Semi-transparent pixels keep their alpha and, unchanged in tone, stay within rounding.
  auto b = bitmap_of(1, 1, {0x80402010});
  b->adjust_contrast_brightness_gamma(0.5f, 0.5f, 1.0f);
  argb p = words_of(*b)[0];
  EXPECT_EQ(p >> 24, 0x80u);
  // Colour is divided by alpha, adjusted and multiplied by alpha again, which may cost one step
  // per channel even for neutral settings. The shift binds tighter than the mask, so each term
  // picks out one byte.
  for (int shift : {0, 8, 16}) EXPECT_NEAR(int(p >> shift & 0xFF), int(0x80402010u >> shift & 0xFF), 1) << shift;
}

TEST(BitmapOps, ColorScheme) {
  const argb c0 = 0xFF663300, c1 = 0xFFCC6600, c2 = 0xFFFFFF00, c3 = 0xFF0AFFFF, c4 = 0xFFFFFFFF;
  struct a_case {
    const char* name;
    argb in, out;
  };
  // The ramp places black at grey 0 and the five colours at 51, 102, 153, 204 and 255, with linear
  // steps between. Grey 76 lies 25/51 of the way from c0 to c1: red 102 + 102 * 25 / 51 = 152.
  // Grey 180 lies 27/51 from c2 to c3: red 255 - 245 * 27 / 51, where 129.7 is cut to 129, gives
  // 126; rounding down would give 125. For 0x80404040 the straight grey is 128, its ramp colour
  // (230, 180, 0), and times 128/255 that is (115, 90, 0), or 0x735A00.
  a_case cases[] = {
      {"grey 0 is ramp entry 0", grey(0), 0xFF000000},
      {"grey 25 between black and c0", grey(25), gool::make_argb(50, 25, 0)},
      {"grey 51 is c0", grey(51), c0},
      {"grey 76 between c0 and c1", grey(76), gool::make_argb(152, 76, 0)},
      {"grey 180 truncates toward zero", grey(180), gool::make_argb(126, 255, 135)},
      {"grey 204 is c3", grey(204), c3},
      {"grey 255 is c4", grey(255), c4},
      {"strong colour keeps itself", 0xFFFF0000, 0xFFFF0000},
      {"weak colour mixes with the ramp", gool::make_argb(100, 140, 100), gool::make_argb(193, 158, 25)},
      {"alpha stays, colour premultiplied again", 0x80404040, 0x80735A00},
      {"transparent stays transparent", 0x00000000, 0x00000000},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = bitmap_of(1, 1, {c.in});
    b->apply_color_scheme(c0, c1, c2, c3, c4);
    EXPECT_EQ(words_of(*b)[0], c.out) << std::hex << words_of(*b)[0];
  }
}

TEST(BitmapOps, ColorShadesOfRed) {
  // Value (1 + k) / 2 for k = 51/256 ... 255/256 of hue 0, saturation 1.
  auto b = bitmap_of(3, 1, {grey(51), grey(255), gool::make_argb(0, 0, 255)});
  // For grey 51 the value is (1 + 51/256) / 2 = 0.5996, and times 255 that is 152.9, cut to 152.
  // Grey 255 gives 254.5, cut to 254. The saturated blue pixel is left as it was.
  b->apply_color_shades(0xFFFF0000);
  EXPECT_EQ(words_of(*b), (pixels{gool::make_argb(152, 0, 0), gool::make_argb(254, 0, 0), gool::make_argb(0, 0, 255)}));
}

TEST(BitmapOps, OperationsChangeOnlyTheirOwnCopy) {
  // The four words differ from each other, so a flip or a blur cannot leave the image looking
  // unchanged.
  auto original = bitmap_of(2, 2, {grey(10), grey(60), grey(110), 0x80402010});
  const pixels before = words_of(*original);
  const uint32_t original_changes = original->get_generation();
  struct op {
    const char* name;
    void (*apply)(gool::bitmap&);
  };
  op ops[] = {
      {"scheme", [](gool::bitmap& b) { b.apply_color_scheme(0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040, 0xFF000050); }},
      {"shades", [](gool::bitmap& b) { b.apply_color_shades(0xFF00FF00); }},
      {"contrast", [](gool::bitmap& b) { b.adjust_contrast_brightness_gamma(0.9f, 0.4f, 1.5f); }},
      {"flip", [](gool::bitmap& b) { b.flip_vertically(); }},
      {"blur", [](gool::bitmap& b) { b.blur(1, 1); }},
  };
  for (const op& o : ops) {
    SCOPED_TRACE(o.name);
    // A new copy for each operation, so all start from the same pixels. The copy shares its
    // storage with the original until it is written, which is what the last two checks rely on.
    tool::handle<gool::bitmap> copy(new gool::bitmap(*original));
    uint32_t copy_changes = copy->get_generation();
    o.apply(*copy);
    EXPECT_NE(words_of(*copy), before);
    EXPECT_GT(copy->get_generation(), copy_changes);
    EXPECT_EQ(words_of(*original), before);
    EXPECT_EQ(original->get_generation(), original_changes);
  }
}

TEST(BitmapOps, FlipVertically) {
  // With an odd height the middle row, 3 and 4, stays in place. Plain numbers serve as pixels
  // because a flip moves words without reading them as colours.
  auto three = bitmap_of(2, 3, {1, 2, 3, 4, 5, 6});
  three->flip_vertically();
  EXPECT_EQ(words_of(*three), (pixels{5, 6, 3, 4, 1, 2}));
  auto one = bitmap_of(2, 1, {1, 2});
  one->flip_vertically();
  EXPECT_EQ(words_of(*one), (pixels{1, 2}));
}

// The blur as its definition: each channel the (r + 1 - |k|)-weighted sum over the clamped
// window, divided by (r + 1)^2, rows first, then columns.
pixels reference_blur(pixels p, int width, int height, int rx, int ry) {
  // One pass along lines of n pixels; index turns a line and a position on it into an offset, so
  // the same code serves rows and columns. The pass reads from a copy because p is overwritten as
  // it goes, and blurred pixels must not feed their neighbours.
  auto pass = [&](int n, int lines, int r, auto index) {
    if (r <= 0) return;
    pixels source = p;
    for (int line = 0; line < lines; ++line)
      for (int x = 0; x < n; ++x) {
        argb out = 0;
        // All four channels are blurred alike, alpha included, as fits premultiplied words.
        for (int shift = 0; shift < 32; shift += 8) {
          uint64_t sum = 0;
          for (int k = -r; k <= r; ++k) {
            // Positions past either end read the edge pixel, so the weights add up to the same
            // total everywhere.
            int at = std::min(std::max(x + k, 0), n - 1);
            // For r = 1 the weights are 1, 2, 1 and their sum is 4 = (r + 1)^2, the divisor used
            // below. The sum is 64 bits wide: at r = 3000 a white channel reaches 255 * 3001^2 =
            // 2,296,530,255, more than a signed 32-bit int holds.
            sum += uint64_t(r + 1 - std::abs(k)) * (source[index(line, at)] >> shift & 0xFF);
          }
          out |= argb(sum / (uint64_t(r + 1) * uint64_t(r + 1))) << shift;
        }
        p[index(line, x)] = out;
      }
  };
  // The order of the passes matters for exact equality, since each division drops its remainder
  // before the next pass reads the result.
  pass(width, height, rx, [&](int y, int x) { return size_t(y) * width + x; });
  pass(height, width, ry, [&](int x, int y) { return size_t(y) * width + x; });
  return p;
}

TEST(BitmapOps, BlurMatchesItsDefinition) {
  struct a_case {
    int width, height, rx, ry;
  };
  // The cases cover a radius of 0 on one or both axes, images one pixel wide or high, and radii
  // far larger than the image, where most of the window lies on repeated edge pixels.
  a_case cases[] = {{5, 4, 0, 0},  {7, 5, 1, 0},   {7, 5, 0, 2},   {9, 6, 2, 3}, {1, 6, 4, 1},
                    {6, 1, 3, 9},  {4, 4, 10, 10}, {16, 3, 5, 1},  {3, 3, 3000, 3000}};
  // A fixed seed makes a failure repeatable. The generator is shared by the cases, so each gets
  // other pixels.
  std::mt19937 random(11);
  for (const a_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " r " << c.rx << "," << c.ry);
    pixels p(size_t(c.width) * c.height);
    for (argb& w : p) w = random();
    auto b = bitmap_of(c.width, c.height, p);
    b->blur(c.rx, c.ry);
    EXPECT_EQ(words_of(*b), reference_blur(p, c.width, c.height, c.rx, c.ry));
  }
}

// At r = INT_MAX even r + 1 does not fit an int, and 255 * (r + 1)^2 = 255 * 2^62 does not fit 64
// bits, so the blur cannot form its sums or divisor naively at such radii.
TEST(BitmapOps, BlurOfLargeRadiiKeepsAUniformImage) {
  // 255 * (r + 1)^2 passes 32 bits from r = 2900; a plain white image must stay white.
  for (int r : {3000, 100000, INT_MAX}) {
    SCOPED_TRACE(r);
    auto b = bitmap_of(3, 2, pixels(6, 0xFFFFFFFF));
    b->blur(r, r);
    EXPECT_EQ(words_of(*b), pixels(6, 0xFFFFFFFF));
  }
}

}  // namespace
