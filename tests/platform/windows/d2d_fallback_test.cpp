// The fallback search for characters the document's fonts lack: the per-script lists by
// language, and the fonts the search ends with under the suite's font configuration.
#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/fallback_lists.h"
#include "support/strings.h"

namespace mswin::testing {
namespace {

// Checks the two stages of fallback apart. default_fallback_list is a plain lookup from script
// class, language and serif flag to a list of family names; for_each_font takes such a list with a
// character and a current font, and hands back one font. That search succeeds even when nothing
// covers the character, in which case the current font is the answer.
TEST(FallbackLists, ByScriptAndExactLanguage) {
  struct list_case {
    int script_class;
    const char16_t* language;
    bool serif;
    const char* starts_with;
  };
  const list_case cases[] = {
      {2, u"zh-tw", false, "Microsoft JhengHei,"},
      {2, u"zh-TW", false, "Microsoft YaHei,"},  // compared exactly
      {2, u"zh-Hant", false, "Microsoft YaHei,"},
      {2, u"zh-hant", true, "MingLiU,"},
      {2, u"ja-JP", false, "Meiryo UI,"},
      {2, u"j", false, "Microsoft YaHei,"},
      {3, u"", true, "MS Mincho,"},
      {4, u"ar", false, "Arabic Simplified,!"},
      {5, u"he", true, "Narkisim,!"},
      {6, u"ko", false, "Malgun Gothic,!"},
      {7, u"en", false, "Segoe UI,Arial,!"},
      {0, u"en", true, "Times New Roman,!"},
  };
  for (const list_case& c : cases) {
    std::string list = test_support::ascii(d2d::default_fallback_list(c.script_class, c.language, c.serif));
    SCOPED_TRACE(list);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(list.rfind(c.starts_with, 0), 0u);
    EXPECT_EQ(list.back(), '!');
  }
}

class Direct2DFallback : public ApplicationFixture {
protected:
  d2d::application* app() { return static_cast<d2d::application*>(application::instance()); }
};

TEST_F(Direct2DFallback, SearchEndsWithAFontThatHasTheCharacter) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::font> current = app()->create_font(u"DejaVu Sans", 16.0f, 400, false);
  ASSERT_TRUE(current);
  struct search_case {
    const char16_t* list;
    const char16_t* language;
    char32_t ch;
    const char16_t* family;  // null: the current font itself
  };
  // A family that is not installed is passed over, so 'A' comes from the second name. For U+65E5
  // and U+3042 the search ends in a family that their lists do not name.
  const search_case cases[] = {
      {u"No Such Family, Liberation Serif", u"en", U'A', u"Liberation Serif"},
      {u"Liberation Serif", u"en", 0, u"Liberation Serif"},
      {u"sans-serif", u"zh-tw", 0x65E5, u"Droid Sans Fallback"},
      {u"DejaVu Serif, serif", u"ja", 0x3042, u"Droid Sans Fallback"},
      {u"monospace", u"en", U'x', nullptr},
      {u"cursive", u"en", 0x10FFFD, nullptr},
  };
  for (const search_case& c : cases) {
    SCOPED_TRACE(test_support::ascii(c.list));
    tool::handle<gool::font> out;
    ASSERT_TRUE(app()->for_each_font(out, c.list, current.ptr(), c.language, 0, c.ch));
    ASSERT_TRUE(out);
    if (c.family) {
      EXPECT_EQ(test_support::ascii(out->family_name()), test_support::ascii(c.family));
      EXPECT_TRUE(out->has_glyph(c.ch));
    }
    // The size comes from the current font, whichever family the search ends in.
    EXPECT_EQ(out->size, 16.0f);
  }
}

TEST_F(Direct2DFallback, NoCoverageEndsWithTheCurrentFont) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::font> current = app()->create_font(u"Liberation Serif", 12.0f, 700, true);
  tool::handle<gool::font> out;
  ASSERT_TRUE(app()->for_each_font(out, u"No Such Family", current.ptr(), u"en", 0, 0x10FFFD));
  // Compares the objects themselves: the weight 700 font that went in comes back, not a regular
  // one of the same family.
  EXPECT_EQ(out.ptr(), current.ptr());
}

}  // namespace
}  // namespace mswin::testing
