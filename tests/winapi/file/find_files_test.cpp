/*
 * Checks wildcard searches and file attributes on a small folder of known entries, which the
 * fixture makes anew for each test. A helper runs a search to its end and returns the names as a
 * set, so their order does not matter, and the last error, which tells how the search ended.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "support/temp_folder.h"
#include "winapi/test_text.h"
#include "windows.h"

namespace {

std::set<std::u16string> found_names(const std::u16string& pattern, DWORD& error) {
  std::set<std::u16string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  error = GetLastError();
  if (find == INVALID_HANDLE_VALUE) return names;
  // The first match is already in `data` when the search opens, so it is stored before the next
  // one is asked for.
  do names.insert(data.cFileName);
  while (FindNextFileW(find, &data));
  // Read before FindClose, which could replace the error that ended the loop.
  error = GetLastError();
  FindClose(find);
  return names;
}

class FindFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.txt", "B.TXT", "c.png", "readme"}) std::ofstream(folder.path() / name) << "x";
    std::filesystem::create_directory(folder.path() / "sub");
  }
  winapi_test::temp_folder folder;
};

}  // namespace

TEST_F(FindFiles, MatchesWildcardsIgnoringCase) {
  // `*.*` is expected to match names without a dot too, such as readme and sub, as well as the `.`
  // and `..` entries.
  struct {
    const char* pattern;
    std::set<std::u16string> names;
  } cases[] = {
      {"*.txt", {u"a.txt", u"B.TXT"}},
      {"?.png", {u"c.png"}},
      {"*.*", {u".", u"..", u"a.txt", u"B.TXT", u"c.png", u"readme", u"sub"}},
      {"read*", {u"readme"}},
      {"c.png", {u"c.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    DWORD error;
    EXPECT_EQ(found_names(folder.wide(c.pattern), error), c.names);
    EXPECT_EQ(error, DWORD(ERROR_NO_MORE_FILES));
  }
}

TEST_F(FindFiles, ReportsAttributesAndSizes) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(folder.wide("sub").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);
  std::u16string backslashes = folder.wide("a.txt");
  for (char16_t& c : backslashes) c = c == u'/' ? u'\\' : c;
  // The C: drive stands for the root of the file system: /t/a.txt is looked up here as C:\t\a.txt.
  find = FindFirstFileW((u"C:" + backslashes).c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(data.nFileSizeLow, 1u);
  FindClose(find);
}

TEST_F(FindFiles, FailuresSayWhatWasMissing) {
  DWORD error;
  EXPECT_TRUE(found_names(folder.wide("*.gif"), error).empty());
  EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(found_names(folder.wide("nothing/*"), error).empty());
  EXPECT_EQ(error, DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(found_names(u"D:\\*", error).empty());
  EXPECT_EQ(error, DWORD(ERROR_PATH_NOT_FOUND));
  // Only its address matters, as a non-null handle that no search returned.
  int not_a_search;
  EXPECT_FALSE(FindClose(&not_a_search));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(FindFiles, AttributesOfPaths) {
  EXPECT_EQ(GetFileAttributesW(folder.wide("c.png").c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(folder.wide("sub").c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  std::ofstream(folder.path() / ".hidden") << "";
  EXPECT_TRUE(GetFileAttributesW(folder.wide(".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);
}
