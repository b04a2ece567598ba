/*
 * Checks how paths are made absolute, from drive and backslash forms as well as POSIX ones, and
 * what is returned for sizes, file parts and failures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "winapi/test_text.h"
#include "windows.h"

namespace {

std::u16string current_directory() {
  char buffer[4096];
  std::string cwd = getcwd(buffer, sizeof buffer);
  // Each byte becomes one UTF-16 unit, which holds for ASCII paths.
  return std::u16string(cwd.begin(), cwd.end());
}

}  // namespace

TEST(FullPath, ResolvesSeparatorsDotsAndDrives) {
  std::u16string cwd = current_directory();
  // The `..` case cuts the working directory at its last slash: /a/b gives /a, while /a leaves
  // nothing and so becomes /.
  struct {
    std::u16string in, out;
  } cases[] = {
      {u"/a/./b/../c", u"/a/c"},
      {u"C:\\x\\..\\y\\", u"/y/"},
      {u"c:/", u"/"},
      {u"\\\\a\\\\b", u"/a/b"},
      {u"rel\\file.txt", cwd + u"/rel/file.txt"},
      {u"..", cwd.substr(0, cwd.rfind(u'/')).empty() ? u"/" : cwd.substr(0, cwd.rfind(u'/'))},
      {u"/../..", u"/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winapi_test::narrow(c.in));
    char16_t buffer[4096];
    DWORD length = GetFullPathNameW(c.in.c_str(), 4096, buffer, nullptr);
    EXPECT_EQ(std::u16string(buffer, length), c.out);
  }
}

TEST(FullPath, SizesFilePartAndFailures) {
  char16_t small[4];
  EXPECT_EQ(GetFullPathNameW(u"/abc/def", 4, small, nullptr), 9u) << "the size needed with the terminator";
  char16_t buffer[64];
  LPWSTR name = nullptr;
  EXPECT_EQ(GetFullPathNameW(u"/abc/def", 64, buffer, &name), 8u);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::u16string(name), u"def");
  // `name` still points at "def" from the call before, so the null below shows that it was reset.
  EXPECT_EQ(GetFullPathNameW(u"/abc/", 64, buffer, &name), 5u);
  EXPECT_EQ(name, nullptr) << "a folder has no file part";
  EXPECT_EQ(GetFullPathNameW(u"E:\\data", 64, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFullPathNameW(u"", 64, buffer, nullptr), 0u);
}
