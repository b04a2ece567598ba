// GetUserDefaultLocaleName: the name of the user's default locale, as tests set it.
#include <gtest/gtest.h>

#include "winapi/test_text.h"
#include "winapi_testing.h"
#include "windows.h"

TEST(UserLocaleName, FollowsTheDefaultLocale) {
  winapi_testing::set_user_default_lcid(0x0407);
  char16_t name[LOCALE_NAME_MAX_LENGTH];
  // Five characters of "de-DE" and the terminator make 6, so the buffer of 3 below is too small.
  EXPECT_EQ(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 6);
  EXPECT_EQ(winapi_test::narrow(name), "de-DE");
  char16_t small[3];
  EXPECT_EQ(GetUserDefaultLocaleName(small, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetUserDefaultLocaleName(nullptr, 10), 0);
  // Puts 0 back so that the German locale does not carry over into later tests.
  winapi_testing::set_user_default_lcid(0);
}
