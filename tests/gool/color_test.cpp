/*
 * Checks the small colour helpers: conversion between ARGB and packed form, references to system
 * colours, byte clamping, the filling of new colour stops and the choice of a contrasting colour.
 * The packed form reverses the channel order and stores 255 - alpha, so values of the two forms
 * must not be mixed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gool/color.h"
#include "gool/color_stop.h"

namespace {

TEST(Color, SmallConversions) {
  // Alpha 0xFF is stored as 0 and red moves to the lowest byte, so an opaque packed colour has a
  // zero top byte.
  EXPECT_EQ(gool::packed_from_argb(0xFF112233), 0x00332211u);
  EXPECT_EQ(gool::packed_from_argb(0x00000000), 0xFF000000u);
  EXPECT_EQ(gool::argb_from_packed(gool::packed_from_argb(0x80A1B2C3)), 0x80A1B2C3u);
  // Only the low byte of the index is kept, 0x05 of 0x1205, and the top bit of the 64 marks a
  // system colour.
  EXPECT_EQ(gool::system_color_ref(0x1205), 0x8000000000000005ull);
  EXPECT_TRUE(gool::is_system_color(gool::system_color_ref(1)));
  EXPECT_FALSE(gool::is_system_color(gool::color_unset));
  // An unset colour is neither packed nor a system colour, so failing one check does not imply the
  // other.
  EXPECT_FALSE(gool::is_packed(gool::color_unset));
  EXPECT_EQ(gool::pack_rgb_bytes({1, 2, 3}), 0x010203u);
  EXPECT_EQ(gool::clamp_rgb_bytes(-4, 128, 300), (gool::rgb_bytes{0, 128, 255}));
}

TEST(Color, NewColourStopsAreOpaqueBlackWithoutPosition) {
  tool::array<gool::color_stop> stops;
  ASSERT_TRUE(tool::resize_color_stop(stops, 1));
  stops[0] = {0xFFFF0000u, 0.5f};
  // Growing from one stop to three must leave the first as it was and fill in only the two new
  // ones.
  ASSERT_TRUE(tool::resize_color_stop(stops, 3));
  EXPECT_EQ(stops[0].color, 0xFFFF0000u);
  EXPECT_EQ(stops[0].position, 0.5f);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(stops[i].color, 0xFF000000u) << i;
    EXPECT_TRUE(std::isinf(stops[i].position) && stops[i].position > 0) << i;
  }
}

}  // namespace

// Only colours near either end are inverted. Luma 27 is, but 64 is not: 0x404040 gives full white,
// not its inverse 0xBFBFBF.
TEST(ContrastColor, InvertsNearTheEndsAndPicksBlackOrWhiteBetween) {
  struct contrast_case {
    gool::argb color, expected;
  } cases[] = {
      {0xFF000000u, 0xFFFFFFFFu},  // luma 0: inverted
      {0x80FFFFFFu, 0x80000000u},  // luma 255: inverted, alpha kept
      {0xFF404040u, 0xFFFFFFFFu},  // luma 64: dark, white
      {0xFFC0C0C0u, 0xFF000000u},  // luma 192: light, black
      {0xFF808080u, 0xFF000000u},  // luma 128 counts as light
      {0xFF0000FFu, 0xFFFFFF00u},  // blue: luma 27, inverted
  };
  for (const contrast_case& c : cases) EXPECT_EQ(gool::contrast_color(c.color), c.expected) << std::hex << c.color;
}
