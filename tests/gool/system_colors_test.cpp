#include <gtest/gtest.h>

#include "gool/color.h"
#include "gool/system_colors.h"

namespace {

gool::argb system(uint32_t code) { return gool::default_system_color(gool::system_color_tag + code); }

TEST(DefaultSystemColor, MapsCodesToTheWindowsColours) {
  struct sys_case {
    const char* name;
    gool::argb expected;  // the colours of the reported system
  };
  const sys_case cases[] = {
      {"window", 0xFFFFFFFF},
      {"windowtext", 0xFF000000},
      {"highlight", 0xFF0078D7},
      {"window-accent-color", 0xFF0078D7},
      {"threedface", 0xFFF0F0F0},
      {"menuhighlight", 0xFFF0F0F0},
      {"gridcolor", 0xFFA0A0A0},
      {"windowborder", 0xFF646464},
      {"inactivecaption", 0xFFD7E4F2},
      {"infobackground", 0xFFFFFFE1},
      {"scrollbar", 0xFFF7F7F7},          // average of 240 and 255
      {"threedlightshadow", 0xFFE9E9E9},  // average of 240 and 227, rounded down
      {"currentcolor", 0x00030000},
      {"invert", 0x00210000},
  };
  for (const auto& c : cases) {
    gool::color_ref ref = gool::parse_color(c.name);
    ASSERT_TRUE(gool::is_system_color(ref)) << c.name;
    EXPECT_EQ(system(gool::system_color_code_of(ref)), c.expected) << c.name;
  }
}

TEST(DefaultSystemColor, UnmappedCodesGiveTheCodeWithAlphaZero) {
  for (uint32_t code : {0u, 4u, 25u, 39u, 40u, 48u})
    EXPECT_EQ(system(code), gool::make_argb(uint8_t(code), 0, 0, 0)) << code;
}

// The window classes install a resolver of their own while an application lives (tests of
// this program keep one); it answers every code but the accent colour as the default does.
TEST(DefaultSystemColor, IsTheInitialCallbackOrBehindTheInstalledOne) {
  ASSERT_NE(gool::system_color_callback, nullptr);
  for (uint32_t code : {0u, 4u, 14u, 25u, 48u})
    EXPECT_EQ(gool::system_color_callback(gool::system_color_tag + code), gool::default_system_color(gool::system_color_tag + code)) << code;
  EXPECT_EQ(gool::resolve_color(gool::parse_color("highlighttext")), 0xFFFFFFFFu);
}

}  // namespace
