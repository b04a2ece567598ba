/*
 * Checks resolve_color, which turns a color_ref into an ARGB value. Packed colours are converted
 * directly, and system colours are asked from a global callback, apart from some with a fixed or
 * computed answer. The fixture puts its own callback in place for each test and shares the accent
 * colour and the last requested code with it through static members.
 */
#include <gtest/gtest.h>

#include "gool/color.h"
#include "gool/system_colors.h"

namespace {

// Replaces the system colour callback for one test with a table of accent colours.
class ResolveColor : public testing::Test {
protected:
  // Static because the callback is a plain function without a fixture object. The value outlives a
  // test, so a test that depends on it must set it first.
  static inline gool::argb accent = 0xFF0078D7;
  static inline uint32_t last_code = 0;
  // The callback receives the tag plus the colour's index, so index 5 arrives as 0xFF000005. The
  // accent has its own answer; other codes get a constant that is easy to recognise.
  static gool::argb fake(uint32_t tagged) {
    last_code = tagged;
    return tagged == gool::system_color_tag + gool::system_color_accent ? accent : 0xFF123456;
  }
  // The callback is global to the process, so the previous one is kept here and put back in
  // TearDown for the tests that follow.
  void SetUp() override {
    saved_ = gool::system_color_callback;
    gool::system_color_callback = fake;
  }
  void TearDown() override { gool::system_color_callback = saved_; }

private:
  gool::system_color_function saved_ = nullptr;
};

TEST_F(ResolveColor, PackedAndUnset) {
  EXPECT_EQ(gool::resolve_color(gool::make_packed(0x11, 0x22, 0x33)), 0xFF112233u);
  EXPECT_EQ(gool::resolve_color(gool::make_packed(0x11, 0x22, 0x33, 0x80)), 0x80112233u);
  EXPECT_EQ(gool::resolve_color(gool::parse_color("transparent")), 0x00FFFFFFu);
  // An unset colour resolves to transparent white, the same value as "transparent".
  EXPECT_EQ(gool::resolve_color(gool::color_unset), 0x00FFFFFFu);
}

TEST_F(ResolveColor, SystemColoursGoThroughTheCallback) {
  EXPECT_EQ(gool::resolve_color(gool::system_color_ref(5)), 0xFF123456u);
  EXPECT_EQ(last_code, 0xFF000005u);
}

TEST_F(ResolveColor, FixedSystemColours) {
  // The result has alpha 0 and is not the fake's 0xFF123456, so the callback's answer is not what
  // is returned here.
  EXPECT_EQ(gool::resolve_color(gool::system_color_ref(40)), 0x00282828u);
  struct accent_case {
    gool::argb accent, text;
  };
  // Red + 2 * green + blue decides, and 512 or more is light. The last row gives 127 + 256 + 128 =
  // 511, so one step less of red turns the text white.
  const accent_case cases[] = {
      {0xFF0078D7, 0xFFFFFFFF},  // dark accent: white text
      {0xFFFFFF00, 0xFF000000},  // light accent: black text
      {0xFF808080, 0xFF000000},  // 128 + 256 + 128 = 512 counts as light
      {0xFF7F8080, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    accent = c.accent;
    EXPECT_EQ(gool::resolve_color(gool::parse_color("window-accent-text-color")), c.text) << std::hex << c.accent;
  }
}

}  // namespace
