/*
 * Checks the locale functions against fixed Windows identifiers and a user default that the test
 * sets itself. Name lookup, locale items and comparison are asked directly; the lookup without the
 * system function runs in a child process. The current language is state kept between calls, so
 * its test clears it first and last.
 */
#include "tool/os/locale.h"

#include <gtest/gtest.h>
#include <winapi_testing.h>
#include <winnls.h>

#include <cstdlib>
#include <string>

#include "support/strings.h"
#include "tool/text/string.h"

namespace {

using test_support::str;
using test_support::ascii;

TEST(Locale, names_to_identifiers) {
  struct {
    const char16_t* name;
    uint32_t lcid;
  } cases[] = {{u"en-US", 0x409}, {u"de-DE", 0x407}, {u"", LOCALE_USER_DEFAULT}, {u"xx-nonsense", LOCALE_USER_DEFAULT}};
  // The empty and the unknown name both yield LOCALE_USER_DEFAULT, so the result alone does not
  // tell them apart.
  for (auto& c : cases) EXPECT_EQ(tool::locale_name_to_lcid(c.name), c.lcid) << ascii(c.name);
  EXPECT_EQ(str(tool::locale_info(0x409, LOCALE_SISO639LANGNAME)), u"en");
  EXPECT_EQ(str(tool::locale_info(0x407, LOCALE_SISO3166CTRYNAME)), u"DE");
  EXPECT_EQ(str(tool::locale_info(0x409, 0xFFFFFF)), u"") << "an unknown item";
}

TEST(Locale, comparison_by_sensitivity) {
  struct {
    int sensitivity;
    const char16_t* a;
    const char16_t* b;
    int result;
  } cases[] = {
      {0, u"abc", u"ABC", 0},       {0, u"resume", u"r\u00E9sum\u00E9", 0},
      {1, u"abc", u"ABC", 0},       {1, u"resume", u"r\u00E9sum\u00E9", -1},
      {2, u"abc", u"ABC", -1},      {2, u"resume", u"r\u00E9sum\u00E9", 0},
      {3, u"abc", u"ABC", -1},      {3, u"abc", u"abc", 0},
      {9, u"b", u"a", 1},           {9, u"a", u"b", -1},
      {0, u"", u"", 0},
  };
  // At 0 neither case nor accents count, at 1 accents do, at 2 and 3 case does; 9, past these,
  // still orders b after a.
  for (auto& c : cases)
    EXPECT_EQ(tool::locale_compare(u"en-US", c.sensitivity, c.a, c.b), c.result)
        << c.sensitivity << " " << ascii(c.a) << " " << ascii(c.b);
  EXPECT_EQ(tool::locale_compare_flags(u"abc", u"ABC", NORM_IGNORECASE, u"en-US"), 0);
  // 0x100001 cut to its low 8 bits is 1, NORM_IGNORECASE, so the result matches the call above.
  EXPECT_EQ(tool::locale_compare_flags(u"abc", u"ABC", 0x100000 | NORM_IGNORECASE, u"en-US"), 0)
      << "only the low 8 bits are taken";
  EXPECT_EQ(tool::locale_compare_flags(u"abc", u"ABC", 0, u""), -1);
}

// Without LocaleNameToLCID the MultiLanguage object is asked, which knows the name. Run in a
// fresh process: a proxy binds once per process.
TEST(Locale, names_without_the_system_function) {
  // The threadsafe style starts the test binary anew for the child; a plain fork would inherit a
  // LocaleNameToLCID already bound by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        winapi_testing::hide_export("kernel32.dll", "LocaleNameToLCID");
        std::_Exit(tool::locale_name_to_lcid(u"de-DE") == 0x407 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Locale, current_language_is_taken_once_and_can_be_set) {
  tool::ustring language, country;
  tool::set_current_language(u"", u"");  // the next question fills it again
  winapi_testing::set_user_default_lcid(0x407);
  EXPECT_TRUE(tool::get_current_language(language, country));
  EXPECT_EQ(str(language), u"de");
  EXPECT_EQ(str(country), u"DE");

  winapi_testing::set_user_default_lcid(0x409);
  EXPECT_TRUE(tool::get_current_language(language, country));
  EXPECT_EQ(str(language), u"de") << "kept from the first question";

  tool::set_current_language(u"fr", u"CA");
  EXPECT_TRUE(tool::get_current_language(language, country, false));
  EXPECT_EQ(str(language), u"fr");
  EXPECT_EQ(str(country), u"CA");

  // The default is still 0x409 from the change that went unnoticed above, so clearing now yields
  // en and US, not de.
  tool::set_current_language(u"", u"");
  EXPECT_TRUE(tool::get_current_language(language, country, false)) << "the system's default";
  EXPECT_EQ(str(language), u"en");
  EXPECT_EQ(str(country), u"US");

  winapi_testing::set_user_default_lcid(0);
  tool::set_current_language(u"", u"");
}

}  // namespace
