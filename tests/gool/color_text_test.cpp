/*
 * Checks the text color_to_string gives for each kind of color_ref, and that the transparent and
 * opaque forms survive a trip through parse_color and back. An alpha of 0 prints as "transparent"
 * whatever the channels hold, so those channels are lost.
 */
#include <gtest/gtest.h>

#include "gool/color.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace {

TEST(ColorToString, Forms) {
  struct text_case {
    gool::color_ref color;
    const char16_t* expected;
  };
  // Alpha prints as a percentage with the fraction cut off: 128 / 255 is 50.2 and gives 50, 1
  // gives 0 and 254 gives 99.
  const text_case cases[] = {
      {gool::color_unset, u""},
      {gool::make_packed(255, 255, 255, 0), u"transparent"},
      {gool::make_packed(1, 2, 3, 0), u"transparent"},
      {gool::make_packed(255, 0, 0), u"rgb(255,0,0)"},
      {gool::make_packed(10, 20, 30, 128), u"rgba(10,20,30,50%)"},
      {gool::make_packed(10, 20, 30, 1), u"rgba(10,20,30,0%)"},
      {gool::make_packed(10, 20, 30, 254), u"rgba(10,20,30,99%)"},
      {gool::system_color_ref(5), u"rgb(5,0,0)"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(gool::color_to_string(c.color) == tool::wchars(c.expected)) << std::hex << c.color;
}

// A partly transparent colour would not keep its value: alpha 128 prints as 50%, which parses back
// as 127.
TEST(ColorToString, TransparentAndOpaqueRoundTrip) {
  for (const char* text : {"transparent", "rgb(12,34,56)"}) {
    tool::ustring printed = gool::color_to_string(gool::parse_color(text));
    std::string narrow(printed.begin(), printed.end());
    EXPECT_EQ(narrow, text);
  }
}

}  // namespace
