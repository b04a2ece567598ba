// The system's look as the Windows application reports it: the accent colour by system
// version, the interface fonts by name, font linking without IMLangFontLink2, and
// the program's arguments.
#include <cstring>

#include "gool/system_colors.h"
#include "platform/windows/application_fixture.h"

namespace mswin::testing {
namespace {

constexpr int windows_7_sp1_code = 0x131;
constexpr int windows_10_code = 0x152;
const char16_t dwm_key[] = u"Software\\Microsoft\\Windows\\DWM";

// Each test replaces process-wide state: registry values, non-client metrics and the accent colour
// kept after its first reading. TearDown undoes all three before the base fixture's own, so no
// test sees another's values.
class SystemLook : public ApplicationFixture {
protected:
  void TearDown() override {
    winapi_testing::reset_registry();
    winapi_testing::set_nonclient_metrics(nullptr);
    // Clearing the registry is not enough, because a resolved accent is kept apart from it and
    // would reach the next test.
    reset_accent_color();
    ApplicationFixture::TearDown();
  }
};

TEST_F(SystemLook, AccentColourFollowsTheSystemVersion) {
  // Bytes from the lowest: 0xD7, 0x78, 0x00, 0xFF.
  winapi_testing::set_registry_dword(dwm_key, u"AccentColor", 0xFF0078D7);
  winapi_testing::set_registry_dword(dwm_key, u"ColorizationColor", 0x80123456);
  // The registry's lowest byte is red, while the result has red in bits 16 to 23: 0xD7 and 0x00
  // change places and 0x78 stays.
  EXPECT_EQ(accent_color_for(windows_10_code), 0xFFD77800u);
  // Before Windows 8.1 the desktop window manager's colour, made opaque.
  EXPECT_EQ(accent_color_for(windows_7_sp1_code), 0xFF123456u);
  // An accent of 0 falls to the colorization colour.
  winapi_testing::set_registry_dword(dwm_key, u"AccentColor", 0);
  EXPECT_EQ(accent_color_for(windows_10_code), 0xFF123456u);
}

TEST_F(SystemLook, AccentColourIsKeptUntilReset) {
  winapi_testing::set_registry_dword(dwm_key, u"AccentColor", 0xFF0078D7);
  // Drops any accent kept earlier, so that the next call reads the value just set.
  reset_accent_color();
  uint32_t accent_code = gool::system_color_tag + gool::system_color_accent;
  EXPECT_EQ(resolve_system_color(accent_code), 0xFFD77800u);
  winapi_testing::set_registry_dword(dwm_key, u"AccentColor", 0xFF112233);
  // The registry has changed, but the answer still comes from the first reading.
  EXPECT_EQ(resolve_system_color(accent_code), 0xFFD77800u);
  reset_accent_color();
  // Read anew after the reset, with the outer colour bytes exchanged: 0x112233 becomes 0x332211.
  EXPECT_EQ(resolve_system_color(accent_code), 0xFF332211u);
  // Other codes are the graphics layer's own.
  EXPECT_EQ(resolve_system_color(gool::system_color_tag + 1), gool::default_system_color(gool::system_color_tag + 1));
}

// The face is copied without its terminator; the zero-filled structure supplies it, so a name may
// have at most 31 characters. A negative height asks for a character height rather than a cell
// height.
LOGFONTW font_named(const char16_t* face, LONG height, LONG weight, BYTE italic) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfItalic = italic;
  std::memcpy(f.lfFaceName, face, std::char_traits<char16_t>::length(face) * sizeof(char16_t));
  return f;
}

TEST_F(SystemLook, InterfaceFontsByName) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  metrics.lfCaptionFont = font_named(u"Caption Face", -16, 700, 0);
  metrics.lfMenuFont = font_named(u"Menu Face", -14, 400, 1);
  metrics.lfStatusFont = font_named(u"Status Face", -10, 400, 0);
  metrics.lfMessageFont = font_named(u"Message Face", -12, 400, 0);
  winapi_testing::set_nonclient_metrics(&metrics);
  application* app = application::instance();
  ASSERT_NE(app, nullptr);
  struct font_case {
    const char16_t* name;
    const char16_t* family;
    float points;
    int weight;
    bool italic;
  };
  // Points are the height's magnitude times 72 / 96: 16 gives 12, 14 gives 10.5, 12 gives 9 and 10
  // gives 7.5. The plain name "menu" gets the message font, unlike "system-menu".
  const font_case cases[] = {
      {u"system", u"Message Face", 9.0f, 400, false},
      {u"system-caption", u"Caption Face", 12.0f, 700, false},
      {u"system-menu", u"Menu Face", 10.5f, 400, true},
      {u"system-status", u"Status Face", 7.5f, 400, false},
      {u"menu", u"Message Face", 9.0f, 400, false},
  };
  for (const font_case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    gool::application::system_font f;
    ASSERT_TRUE(app->get_system_font(c.name, f));
    EXPECT_EQ(f.family, tool::ustring(c.family));
    EXPECT_FLOAT_EQ(f.size, c.points);
    EXPECT_EQ(f.weight, c.weight);
    EXPECT_EQ(f.italic, c.italic);
  }
}

// The MultiLanguage object links fonts through IMLangFontLink only.
TEST_F(SystemLook, FontLinkingWithoutTheSecondFontLinkAnswersFalse) {
  application* app = application::instance();
  ASSERT_NE(app, nullptr);
  tool::array<tool::ustring> families;
  EXPECT_FALSE(app->font_link_fallback(u"ja-JP", 0x65E5, families));
  // This code point is above 0xFFFF and takes two UTF-16 units, unlike the one before it.
  EXPECT_FALSE(app->font_link_fallback(u"en-US", 0x1F600, families));
  EXPECT_EQ(families.length(), 0u);
}

TEST_F(SystemLook, ArgumentsComeFromTheCommandLineTrimmed) {
  // Unescaped, the second argument is " a b " in quotes: the quotes keep it whole and its outer
  // spaces are then trimmed. In the last one a backslash before a quote makes that quote part of
  // the text. The line must be set before the arguments are first read.
  winapi_testing::set_command_line(u"C:\\velko.exe \" a b \" --debug \"x\\\"y\"");
  application* app = application::instance();
  ASSERT_NE(app, nullptr);
  tool::slice<tool::ustring> args = app->get_arguments();
  ASSERT_EQ(args.length, 4u);
  EXPECT_EQ(args[0], tool::ustring(u"C:\\velko.exe"));
  EXPECT_EQ(args[1], tool::ustring(u"a b"));
  EXPECT_EQ(args[2], tool::ustring(u"--debug"));
  EXPECT_EQ(args[3], tool::ustring(u"x\"y"));
  // Kept once read.
  winapi_testing::set_command_line(u"other.exe");
  // The new line holds a single argument, so a count of 4 can only come from the first reading.
  EXPECT_EQ(app->get_arguments().length, 4u);
}

}  // namespace
}  // namespace mswin::testing
