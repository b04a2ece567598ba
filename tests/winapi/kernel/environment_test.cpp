/*
 * Reads variables set through the C environment back through GetEnvironmentVariableW, checking the
 * matching of names, the conversion to UTF-16 and the sizes returned. The fixture sets two names
 * that differ only in case, so an exact match can be told from a folded one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "windows.h"

namespace {

// Sets the variables for one test and removes them after it.
class EnvironmentVariables : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("velko-debug", "ON", 1);
    setenv("VELKO_ENV_TEST", "\xC3\xA9t\xC3\xA9", 1);  // "été"
    setenv("velko_env_test", "lower", 1);
    setenv("VELKO_ENV_EMPTY", "", 1);
  }
  void TearDown() override {
    for (const char* name : {"velko-debug", "VELKO_ENV_TEST", "velko_env_test", "VELKO_ENV_EMPTY"}) unsetenv(name);
  }
};

// An empty string stands for both a missing variable and an empty value, so the buffer's initial
// text is never mistaken for an answer; result passes out the raw count.
std::u16string read_variable(const char16_t* name, DWORD* result = nullptr) {
  char16_t buffer[64] = u"untouched";
  DWORD n = GetEnvironmentVariableW(name, buffer, 64);
  if (result) *result = n;
  return n ? std::u16string(buffer) : std::u16string();
}

}  // namespace

TEST_F(EnvironmentVariables, NamesMatchIgnoringCaseWithTheExactOneFirst) {
  struct {
    const char16_t* name;
    const char16_t* value;
  } cases[] = {
      {u"velko-debug", u"ON"},           // a name no POSIX shell can set, valid here
      {u"VELKO-DEBUG", u"ON"},           // case differs
      {u"VELKO_ENV_TEST", u"\u00e9t\u00e9"}, // UTF-8 in, UTF-16 out
      {u"velko_env_test", u"lower"},     // the exact name beats the folded one
  };
  for (const auto& c : cases) EXPECT_EQ(read_variable(c.name), c.value) << std::string(c.name, c.name + 14);
}

TEST_F(EnvironmentVariables, SizesAndMissingNamesAnswerAsWindowsDoes) {
  char16_t small[2] = {u'x', u'y'};
  EXPECT_EQ(GetEnvironmentVariableW(u"velko-debug", small, 2), 3u) << "the size with the terminator";
  EXPECT_EQ(small[0], u'x') << "a buffer too small stays untouched";
  EXPECT_EQ(GetEnvironmentVariableW(u"velko-debug", nullptr, 0), 3u);
  char16_t fits[3];
  EXPECT_EQ(GetEnvironmentVariableW(u"velko-debug", fits, 3), 2u) << "the length without the terminator";
  EXPECT_EQ(std::u16string(fits), u"ON");

  // Starts at 1 so that the 0 must come from the call. An empty value and a missing name both
  // return 0, and only the last error tells them apart.
  DWORD n = 1;
  EXPECT_EQ(read_variable(u"VELKO_ENV_EMPTY", &n), u"");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "an empty value is no error";
  // Besides an absent name these are the empty name, one containing an equals sign, and a mere
  // prefix of an existing name.
  for (const char16_t* missing : {u"VELKO_ENV_MISSING", u"", u"VELKO_ENV_TEST=x", u"velko-debu"}) {
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableW(missing, fits, 3), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
  }
}
