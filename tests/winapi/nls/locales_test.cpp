/*
 * Checks the mapping between locale names and numeric identifiers in both directions, and that the
 * user's default locale can be replaced for a test. The tables hold the pairs, and single calls
 * after them cover unknown input and a short buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/test_text.h"
#include "winapi_testing.h"
#include "windows.h"

// Case does not matter in a name. A bare language such as en becomes its default region, 0x0409,
// unless neutral names are allowed, which gives 0x0009.
TEST(Locales, NamesToIdentifiers) {
  struct {
    const char16_t* name;
    DWORD flags;
    LCID lcid;
  } cases[] = {
      {u"en-US", 0, 0x0409},  {u"de-DE", 0, 0x0407}, {u"fr-FR", 0, 0x040C}, {u"ja-JP", 0, 0x0411},
      {u"zh-CN", 0, 0x0804},  {u"zh-TW", 0, 0x0404}, {u"sr-Latn-RS", 0, 0x241A}, {u"DE-de", 0, 0x0407},
      {u"en", 0, 0x0409},     {u"en", LOCALE_ALLOW_NEUTRAL_NAMES, 0x0009}, {u"", 0, LOCALE_INVARIANT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LocaleNameToLCID(c.name, c.flags), c.lcid) << winapi_test::narrow(c.name);
  // Cleared first, so the code read below must come from the failing call.
  SetLastError(0);
  EXPECT_EQ(LocaleNameToLCID(u"xx-YY", 0), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Locales, IdentifiersToNames) {
  struct {
    LCID lcid;
    const char16_t* name;
  } cases[] = {{0x0409, u"en-US"}, {0x0804, u"zh-CN"}, {0x0404, u"zh-TW"}, {0x241A, u"sr-Latn-RS"},
               {0x0411, u"ja-JP"}, {LOCALE_INVARIANT, u""}};
  for (const auto& c : cases) {
    char16_t name[LOCALE_NAME_MAX_LENGTH];
    int length = LCIDToLocaleName(c.lcid, name, LOCALE_NAME_MAX_LENGTH, 0);
    // The length counts the terminator: en-US gives 6, and the invariant locale's empty name gives
    // 1.
    EXPECT_EQ(length, int(std::u16string(c.name).size()) + 1) << std::hex << c.lcid;
    EXPECT_EQ(std::u16string(name), c.name) << std::hex << c.lcid;
  }
  char16_t name[4];
  EXPECT_EQ(LCIDToLocaleName(0x0409, name, 4, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(LCIDToLocaleName(0xFFFF, name, 4, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Locales, UserDefaultCanBeChosenByTests) {
  // The override is shared state that outlives this call. Setting it to 0 at the end brings back a
  // usable default, so that later tests don't run with German settings.
  winapi_testing::set_user_default_lcid(0x0407);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
  EXPECT_EQ(LocaleNameToLCID(LOCALE_NAME_USER_DEFAULT, 0), 0x0407u);
  char16_t text[16];
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, text, 16);
  EXPECT_EQ(std::u16string(text), u"de");
  winapi_testing::set_user_default_lcid(0);
  EXPECT_NE(GetUserDefaultLCID(), 0u);
}
