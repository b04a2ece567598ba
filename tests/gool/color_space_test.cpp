/*
 * Checks the conversions between RGB and the HSV and HSL models, with hue in degrees and the other
 * parts from 0 to 1. The byte versions bring any input into range, NaN included, while the
 * fraction versions pass out-of-range values on. The byte versions also scale differently: a grey
 * of 0.5 becomes 127 from HSV but 128 from HSL.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gool/color_space.h"

namespace {

using gool::rgb_bytes;

TEST(ColorSpace, HsvToRgb) {
  struct hsv_case {
    double h, s, v;
    rgb_bytes expected;
  };
  // Bytes are cut, not rounded. For hue 90 with saturation and value 0.5 the channels are 0.375,
  // 0.5 and 0.25, or 95.6, 127.5 and 63.75 of 255, which gives 95, 127 and 63. Hue wraps round, so
  // 720 acts as 0 and -30 gives the colour of 330. A NaN hue counts as 0 and a NaN value gives
  // black.
  const hsv_case cases[] = {
      {0, 1, 1, {255, 0, 0}},     {60, 1, 1, {255, 255, 0}},  {120, 1, 1, {0, 255, 0}},
      {180, 1, 1, {0, 255, 255}}, {240, 1, 1, {0, 0, 255}},   {300, 1, 1, {255, 0, 255}},
      {360, 1, 1, {255, 0, 0}},   {720, 1, 1, {255, 0, 0}},   {30, 1, 1, {255, 127, 0}},
      {0, 0, 0.5, {127, 127, 127}}, {0, -1, 0.2, {51, 51, 51}}, {90, 0.5, 0.5, {95, 127, 63}},
      // Out-of-range input is brought into range, never past it.
      {-30, 1, 1, {255, 0, 127}},  {0, 1, 2, {255, 0, 0}},
      {std::numeric_limits<double>::quiet_NaN(), 1, 1, {255, 0, 0}},
      {0, 1, std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gool::hsv_to_rgb_bytes(c.h, c.s, c.v), c.expected) << c.h << "," << c.s << "," << c.v;
}

TEST(ColorSpace, HslToRgb) {
  struct hsl_case {
    double h, s, l;
    rgb_bytes expected;
  };
  // The expected bytes fit a factor of 256 capped at 255. Hue 210 with saturation 0.5 and
  // lightness 0.75 has channels 0.625, 0.75 and 0.875, which give 160, 192 and 224. A NaN
  // saturation gives black, not the grey of saturation 0.
  const hsl_case cases[] = {
      {0, 1, 0.5, {255, 0, 0}},   {360, 1, 0.5, {255, 0, 0}},   {120, 1, 0.5, {0, 255, 0}},
      {240, 1, 0.5, {0, 0, 255}}, {0, 0, 0.5, {128, 128, 128}}, {0, 0, 1, {255, 255, 255}},
      {0, 1, 0, {0, 0, 0}},       {60, 1, 0.25, {128, 128, 0}}, {210, 0.5, 0.75, {160, 192, 224}},
      {std::numeric_limits<double>::quiet_NaN(), 1, 0.5, {255, 0, 0}},
      {0, std::numeric_limits<double>::quiet_NaN(), 0.5, {0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gool::hsl_to_rgb_bytes(c.h, c.s, c.l), c.expected) << c.h << "," << c.s << "," << c.l;
}

TEST(ColorSpace, RgbToHsv) {
  struct case_t {
    uint8_t r, g, b;
    double h, s, v;
  };
  // In the last row green lies between the other two, so the hue is 60 * (green - blue) / (max -
  // min) = 60 * 128 / 255, about 30.1. Greys have no hue of their own and report 0.
  const case_t cases[] = {
      {255, 0, 0, 0, 1, 1},     {0, 255, 0, 120, 1, 1},  {0, 0, 255, 240, 1, 1},
      {255, 0, 255, 300, 1, 1}, {128, 128, 128, 0, 0, 128 / 255.0}, {0, 0, 0, 0, 0, 0},
      {255, 128, 0, 60 * 128 / 255.0, 1, 1},
  };
  for (const auto& c : cases) {
    gool::hsv r = gool::rgb_bytes_to_hsv(c.r, c.g, c.b);
    // The casts make the channels print as numbers; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
    EXPECT_NEAR(r.hue, c.h, 1e-9);
    EXPECT_NEAR(r.saturation, c.s, 1e-9);
    EXPECT_NEAR(r.value, c.v, 1e-9);
  }
}

TEST(ColorSpace, RgbToHslTakesBlueFirst) {
  // The arguments are blue, green, red, so this is pure red. Swapping the order would give hue 240
  // instead of 0.
  gool::hsl red = gool::rgb_bytes_to_hsl(0, 0, 255);
  EXPECT_DOUBLE_EQ(red.hue, 0);
  EXPECT_DOUBLE_EQ(red.saturation, 1);
  // Lightness is half of max + min in whole numbers: 255 / 2 gives 127, not 127.5, before the
  // division by 255.
  EXPECT_DOUBLE_EQ(red.lightness, 127 / 255.0);

  gool::hsl blue = gool::rgb_bytes_to_hsl(255, 0, 0);
  EXPECT_DOUBLE_EQ(blue.hue, 240);

  gool::hsl cyan = gool::rgb_bytes_to_hsl(255, 255, 0);
  EXPECT_DOUBLE_EQ(cyan.hue, 180);
  EXPECT_DOUBLE_EQ(cyan.lightness, 127 / 255.0);

  // From lightness 128 on, the saturation divides by 512 - max - min.
  gool::hsl pale = gool::rgb_bytes_to_hsl(200, 200, 255);
  // Max 255 and min 200 add up to 455, and half of that is cut to 227. The saturation is then 55 /
  // 57, about 0.965.
  EXPECT_DOUBLE_EQ(pale.lightness, 227 / 255.0);
  EXPECT_DOUBLE_EQ(pale.saturation, 55.0 / (512 - 455));

  gool::hsl grey = gool::rgb_bytes_to_hsl(77, 77, 77);
  EXPECT_DOUBLE_EQ(grey.hue, 0);
  // With max equal to min there is no difference to divide by, so hue and saturation are expected
  // to be plain 0.
  EXPECT_DOUBLE_EQ(grey.saturation, 0);
  EXPECT_DOUBLE_EQ(grey.lightness, 77 / 255.0);
}

TEST(ColorSpace, FractionsAsTheyAre) {
  gool::rgb_fractions green = gool::hsv_to_rgb(120, 1, 1);
  EXPECT_EQ(green.red, 0);
  EXPECT_EQ(green.green, 1);
  EXPECT_EQ(green.blue, 0);
  // Out of range stays out of range: no bytes to clamp to.
  EXPECT_EQ(gool::hsv_to_rgb(0, 0, 2).red, 2);
  // The fraction version takes red first, unlike rgb_bytes_to_hsl above, so these arguments are
  // blue.
  gool::hsv blue = gool::rgb_to_hsv(0, 0, 1);
  EXPECT_EQ(blue.hue, 240);
  EXPECT_EQ(blue.saturation, 1);
  EXPECT_EQ(gool::rgb_to_hsv(0.5, 0.5, 0.5).hue, 0);
  // Only negative channels leave no maximum above 0: the hue has no meaning there.
  gool::hsv negative = gool::rgb_to_hsv(-1, -0.5, -0.25);
  // NaN equals nothing, itself included, so only isnan can check it.
  EXPECT_TRUE(std::isnan(negative.hue));
  EXPECT_EQ(negative.saturation, 0);
}

}  // namespace
