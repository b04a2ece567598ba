/*
 * Checks parse_color, which turns hexadecimal, rgb, rgba, hsl and hsv text and colour names into a
 * color_ref. Each table pairs a text with its expected value and goes through check row by row.
 * Text whose shape is wrong gives color_unset, whereas a well-formed text with odd or out-of-range
 * parts still gives a colour, with those parts clamped or defaulted.
 */
#include <gtest/gtest.h>

#include "gool/color.h"
#include "tool/text/slice.h"

namespace {

using gool::color_ref;
using gool::color_unset;
using gool::make_packed;

// Expected values are in packed form: 255 - alpha in the top byte, then blue, green and red.
// Opaque red is therefore 0x000000FF.
struct parse_case {
  const char* text;
  color_ref expected;
};

// A failed row is reported with its text and does not stop the rows after it.
void check(const parse_case& c) {
  EXPECT_EQ(gool::parse_color(c.text), c.expected) << "text: '" << c.text << "'";
}

// The number of characters after the hash sign decides first: 3, 4, 6 and 8 are accepted, while 0,
// 2, 5, 7 and 9 give color_unset. In the short forms one digit fills a byte, so "a" becomes 0xAA
// and an alpha of "8" becomes 0x88. Because length comes before content, "#zzzz" is still a
// colour, opaque black.
TEST(ParseColor, HexadecimalForms) {
  const parse_case cases[] = {
      {"#f00", 0x000000FF},
      {"#ff0000", 0x000000FF},
      {"#F00", 0x000000FF},
      {"#f008", make_packed(255, 0, 0, 0x88)},
      {"#12345678", make_packed(0x12, 0x34, 0x56, 0x78)},
      {"#abc", make_packed(0xAA, 0xBB, 0xCC)},
      {"#00000000", make_packed(0, 0, 0, 0)},
      {"#", color_unset},
      {"#ff", color_unset},
      {"#ff000", color_unset},
      {"#ff00000", color_unset},
      {"#ff0000000", color_unset},
      // A character that is no digit stops the reading; alpha keeps its default.
      {"#fg0", make_packed(255, 0, 0)},
      {"#ff00zz00", make_packed(255, 0, 0)},
      {"#ff0000fz", make_packed(255, 0, 0)},
      {"#zzzz", make_packed(0, 0, 0)},
  };
  for (const auto& c : cases) check(c);
}

TEST(ParseColor, RgbForms) {
  const parse_case cases[] = {
      {"rgb(255,0,0)", 0x000000FF},
      {"rgb( 1, 2 , 3)", make_packed(1, 2, 3)},
      {"rgba(255,0,0,0.5)", make_packed(255, 0, 0, 127)},
      {"rgba(100%,0%,0%,50%)", make_packed(255, 0, 0, 127)},
      {"rgba(1,2,3,1)", make_packed(1, 2, 3, 255)},
      {"rgba(1,2,3,0)", make_packed(1, 2, 3, 0)},
      {"rgba(1,2,3,-1)", make_packed(1, 2, 3, 0)},
      {"rgba(1,2,3,7)", make_packed(1, 2, 3, 255)},
      {"rgba(1,2,3,+.25)", make_packed(1, 2, 3, 63)},
      {"rgba(1,2,3,x)", make_packed(1, 2, 3, 255)},  // unreadable alpha counts as 1
      {"rgba(1,2,3,)", make_packed(1, 2, 3, 255)},
      {"rgba(1,2,3,0.5,9)", make_packed(1, 2, 3, 127)},  // extra pieces are ignored
      {"rgb(100 %,0,0)", make_packed(100, 0, 0)},
      {"rgb(50%,0,0)", make_packed(127, 0, 0)},
      {"rgb(300,-5,10)", make_packed(255, 0, 10)},
      {"rgb(,,)", make_packed(0, 0, 0)},
      {"rgb(1,2,3,4)", make_packed(1, 2, 3)},
      {"rgb(99999999999999999999,0,0)", make_packed(255, 0, 0)},
      {"rgb(1,2)", color_unset},
      {"rgba(1,2,3)", color_unset},
      {"RGB(1,2,3)", color_unset},
      {" rgb(1,2,3)", color_unset},
      {"rgb(1,2,3) ", color_unset},
      {"rgb (1,2,3)", color_unset},
  };
  for (const auto& c : cases) check(c);
}

// Hue is in degrees; the other two parts are percentages with or without the sign, and 200 clamps
// to 100. For hsv, hue 359.99 leaves blue at about 0.04 of 255, which is cut to 0, so the result
// is still pure red.
TEST(ParseColor, HueForms) {
  const parse_case cases[] = {
      {"hsl(0,100%,50%)", make_packed(255, 0, 0)},
      {"hsl(360,100%,50%)", make_packed(255, 0, 0)},
      {"hsl(999,100,50)", make_packed(255, 0, 0)},  // hue clamped to 360
      {"hsl(120,100%,50%)", make_packed(0, 255, 0)},
      {"hsl(0,0,100)", make_packed(255, 255, 255)},
      {"hsl(0,0,0)", make_packed(0, 0, 0)},
      {"hsv(120,100,100)", make_packed(0, 255, 0)},
      {"hsv(360,100,100)", make_packed(255, 0, 0)},  // 360 becomes 359.99
      {"hsv(0,0,50)", make_packed(127, 127, 127)},
      {"hsv(240,100,200)", make_packed(0, 0, 255)},
      {"hsv(1,2)", color_unset},
      {"HSL(0,100%,50%)", color_unset},
  };
  for (const auto& c : cases) check(c);
}

// A system name such as "window" comes back as a reference, not as a packed colour, so its real
// colour is still to be resolved.
TEST(ParseColor, NamesAndNothing) {
  const parse_case cases[] = {
      {"", color_unset},
      {"red", make_packed(255, 0, 0)},
      {"transparent", 0xFFFFFFFF},
      {"window", gool::system_color_ref(5)},
      {" red", color_unset},
      {"Red", color_unset},
      {"nocolor", color_unset},
  };
  for (const auto& c : cases) check(c);
}

TEST(ParseColor, EmbeddedZeroAndTruncatedTextStaySafe) {
  // The slice passes 14 characters, leaving out only the literal's own final zero. The embedded
  // zero ends the colour text, so "xyz" does no harm, although a trailing space would make the
  // same text invalid.
  const char text[] = "rgb(1,2,3)\0xyz";
  EXPECT_EQ(gool::parse_color(tool::chars(text, sizeof text - 1)), make_packed(1, 2, 3, 255));
  // The slice covers only "#ff", which has two digits and is no colour. Reading beyond its length
  // would find "#ff0000" and give red.
  EXPECT_EQ(gool::parse_color(tool::chars("#ff0000", 3)), color_unset);
}

}  // namespace
