// The command line: CommandLineToArgvW's quote and backslash rules as a table, the block it
// returns freed with LocalFree, and GetCommandLineW, which gives the process's own arguments
// back through it unless a test sets another line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "winapi/test_text.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

using winapi_test::narrow;

std::vector<std::u16string> arguments_of(const std::u16string& line) {
  int count = -1;
  LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::u16string> out;
  if (!argv) return out;
  for (int i = 0; i < count; ++i) out.push_back(argv[i]);
  EXPECT_EQ(argv[count], nullptr);
  EXPECT_EQ(LocalFree(argv), nullptr);
  return out;
}

std::string shown(const std::vector<std::u16string>& arguments) {
  std::string out;
  for (const auto& a : arguments) out += "[" + narrow(a) + "]";
  return out;
}

struct split_case {
  const char16_t* line;
  std::vector<std::u16string> arguments;
};

TEST(CommandLineToArgvW, SplitsByTheDocumentedRules) {
  const split_case cases[] = {
      {u"app a b", {u"app", u"a", u"b"}},
      {u"app  \t a\t\tb  ", {u"app", u"a", u"b"}},
      {u"\"C:\\Program Files\\app.exe\" x", {u"C:\\Program Files\\app.exe", u"x"}},
      // The program name takes no escapes.
      {u"C:\\dir\\\"app x", {u"C:\\dir\\\"app", u"x"}},
      {u"app \"a b\" c", {u"app", u"a b", u"c"}},
      {u"app a\"b c\"d", {u"app", u"ab cd"}},
      {u"app \"\"", {u"app", u""}},
      // 2n backslashes and a quote: n backslashes, the quote opens or closes.
      {u"app a\\\\\"b c\"", {u"app", u"a\\b c"}},
      // 2n+1 backslashes and a quote: n backslashes and a literal quote.
      {u"app a\\\"b", {u"app", u"a\"b"}},
      {u"app a\\\\\\\"b", {u"app", u"a\\\"b"}},
      // Backslashes before anything else stay as they are.
      {u"app C:\\dir\\ x\\\\y", {u"app", u"C:\\dir\\", u"x\\\\y"}},
      {u"app \"C:\\dir\\\\\"", {u"app", u"C:\\dir\\"}},
      // In a quoted part "" is a literal quote, and the part ends.
      {u"app \"a\"\"b c\"", {u"app", u"a\"b", u"c"}},
      // Leading blanks leave the program name empty.
      {u" app x", {u"", u"app", u"x"}},
      {u"\"unterminated program", {u"unterminated program"}},
      {u"app \"open to the end", {u"app", u"open to the end"}},
  };
  for (const split_case& c : cases) EXPECT_EQ(shown(arguments_of(c.line)), shown(c.arguments)) << narrow(c.line);
}

TEST(CommandLineToArgvW, AnEmptyLineIsTheProgramsPath) {
  WCHAR path[4096];
  DWORD length = GetModuleFileNameW(nullptr, path, 4096);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(shown(arguments_of(u"")), shown({std::u16string(path, length)}));
  int count = 0;
  EXPECT_EQ(CommandLineToArgvW(nullptr, &count), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(GetCommandLineW, GivesTheProcessArgumentsBackUntilATestSetsALine) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> expected;
  for (size_t at = 0; at < all.size(); at = all.find('\0', at) + 1) {
    std::string word = all.substr(at, all.find('\0', at) - at);
    expected.push_back(std::u16string(word.begin(), word.end()));  // the test's arguments are ASCII
  }
  EXPECT_EQ(shown(arguments_of(GetCommandLineW())), shown(expected));

  LPWSTR before = GetCommandLineW();
  winapi_testing::set_command_line(u"velko.exe \"trovex-gfx=gdi\" page.htm");
  EXPECT_EQ(shown(arguments_of(GetCommandLineW())), shown({u"velko.exe", u"trovex-gfx=gdi", u"page.htm"}));
  EXPECT_FALSE(std::u16string(before).empty()) << "an earlier answer stays readable";
}

}  // namespace
