// The system fonts by name, read from the non-client metrics the layer answers.
#include "gool/system_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gool/resolution_provider.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

// The copy includes the terminator, so the name may have at most 31 characters. A negative height
// is the character height, without the internal leading.
void name_font(LOGFONTW& f, const char16_t* face, LONG height, LONG weight) {
  std::memcpy(f.lfFaceName, face, (std::char_traits<char16_t>::length(face) + 1) * sizeof(char16_t));
  f.lfHeight = height;
  f.lfWeight = weight;
}

TEST(SystemFont, ChosenByNameInPoints) {
  // Fixes the shared provider at 96 dpi, whatever an earlier test left there: a height of 16 is
  // then 16 * 72 / 96 = 12 points, and 12 is 9.
  gool::default_resolution_provider().set_resolution(96, 96);
  NONCLIENTMETRICSW m = {};
  // The structure's size must be set before use, as the Windows call that fills it requires.
  m.cbSize = sizeof m;
  name_font(m.lfCaptionFont, u"Caption Sans", -16, 700);
  name_font(m.lfMenuFont, u"Menu Sans", -12, 400);
  name_font(m.lfStatusFont, u"Status Sans", -12, 400);
  name_font(m.lfMessageFont, u"Message Sans", -12, 400);
  m.lfMessageFont.lfItalic = 1;
  winapi_testing::set_nonclient_metrics(&m);
  struct row {
    const char* name;
    const char16_t* family;
    float points;
  } rows[] = {
      {"system-caption", u"Caption Sans", 12.f}, {"system-menu", u"Menu Sans", 9.f},
      {"system-status", u"Status Sans", 9.f},    {"system", u"Message Sans", 9.f},
      {"menu", u"Message Sans", 9.f},
  };
  // The last row shows that plain "menu" gets the message font, not the menu font.
  for (const row& r : rows) {
    gool::application::named_system_font f;
    std::u16string name(r.name, r.name + std::strlen(r.name));
    ASSERT_TRUE(gool::read_system_font(tool::wchars(name.c_str()), f)) << r.name;
    EXPECT_TRUE(f.family == tool::ustring(r.family)) << r.name;
    EXPECT_EQ(f.points, r.points) << r.name;
  }
  gool::application::named_system_font message;
  gool::read_system_font(tool::wchars(u"system"), message);
  EXPECT_TRUE(message.italic);
  // Null brings back the layer's own metrics, before the local structure goes out of scope.
  winapi_testing::set_nonclient_metrics(nullptr);
  gool::application::named_system_font own;
  ASSERT_TRUE(gool::read_system_font(tool::wchars(u"system"), own));
  EXPECT_FALSE(own.family.is_empty()) << "the layer's own metrics name fontconfig's sans family";
}

}  // namespace
