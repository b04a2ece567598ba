/*
 * Checks color_by_name, which looks up a colour keyword and returns an optional color_ref.
 * Ordinary names give packed colours, while names such as "currentcolor" give references to system
 * colours by index. The match is exact: it respects case and uses the full length of the slice, so
 * neither a prefix nor a longer word is taken for a name.
 */
#include <gtest/gtest.h>

#include <string>

#include "gool/color.h"
#include "tool/text/slice.h"

namespace {

using gool::make_packed;

TEST(ColorByName, KnownNamesGiveTheirColours) {
  struct named {
    const char* name;
    gool::color_ref expected;
  };
  // "transparent" is white with alpha 0, not black. As packed colours store 255 - alpha in the top
  // byte, its value is 0xFFFFFFFF.
  const named cases[] = {
      {"transparent", make_packed(255, 255, 255, 0)},
      {"red", make_packed(255, 0, 0)},
      {"tan", make_packed(0xd2, 0xb4, 0x8c)},
      {"aliceblue", make_packed(0xf0, 0xf8, 0xff)},
      {"mediumpurple", make_packed(0x93, 0x70, 0xd8)},
      {"palevioletred", make_packed(0xd8, 0x70, 0x93)},
      {"feldspar", make_packed(0xd1, 0x92, 0x75)},
      {"lightslateblue", make_packed(0x84, 0x70, 0xff)},
      {"violetred", make_packed(0xd0, 0x20, 0x90)},
      {"rebeccapurple", make_packed(0x66, 0x33, 0x99)},
      {"lightgoldenrodyellow", make_packed(0xfa, 0xfa, 0xd2)},
      {"yellowgreen", make_packed(0x9a, 0xcd, 0x32)},
      {"desktopbackground", gool::system_color_ref(1)},
      {"currentcolor", gool::system_color_ref(3)},
      {"invert", gool::system_color_ref(33)},
      {"window-accent-color", gool::system_color_ref(38)},
      {"window-accent-text-color", gool::system_color_ref(39)},
      {"window-system-background", gool::system_color_ref(40)},
  };
  for (const auto& c : cases) {
    auto found = gool::color_by_name(c.name);
    // Reading an empty optional below would be undefined, so a missing name ends the test here and
    // the remaining rows do not run.
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_EQ(*found, c.expected) << c.name;
  }
}

TEST(ColorByName, UnknownNamesAreNotFound) {
  // The rows cover empty text, cut-off names, upper case, added letters and spaces inside or after
  // a name; none of them is trimmed or folded into a match.
  const char* cases[] = {"", "re", "Red", "RED", "reds", "re d", "window-accent-text-colorx",
                         "gre", "#fff", "lightgoldenrodyellowx", "windowtext ", "none"};
  for (const char* name : cases) EXPECT_FALSE(gool::color_by_name(name).has_value()) << "'" << name << "'";
}

// Every prefix of every known name: none of them may be taken for another name.
TEST(ColorByName, PrefixesOfLongNamesMatchOnlyRealNames) {
  const std::string long_names[] = {"lightgoldenrodyellow", "window-accent-text-color", "mediumspringgreen"};
  int found = 0;
  // Each slice points into the full name and has no zero after its n characters, so the lookup
  // must go by length. The loop starts with the empty slice and stops one short of the whole name,
  // which would be a true match.
  for (const auto& name : long_names)
    for (size_t n = 0; n < name.size(); ++n) found += gool::color_by_name(tool::chars(name.data(), n)).has_value();
  EXPECT_EQ(found, 1);  // "window"
}

}  // namespace
