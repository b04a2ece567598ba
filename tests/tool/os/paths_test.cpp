/*
 * Checks the splitting of paths, their completion to absolute ones, their resolution against the
 * program's folder, and the test for existing files. Inputs mix Windows and POSIX separators,
 * while the expected absolute paths follow the POSIX file system the tests run on.
 */
#include "tool/os/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/strings.h"

namespace {

using test_support::str;
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }  // ASCII paths only

TEST(Paths, split) {
  // The last separator of either kind ends the folder, and the last dot starts the extension, so
  // "name.tar.gz" gives "name.tar" and ".gz".
  tool::path_parts p = tool::split_path(u"C:\\dir\\sub/name.tar.gz");
  EXPECT_EQ(str(p.drive), u"C:");
  EXPECT_EQ(str(p.folder), u"\\dir\\sub/");
  EXPECT_EQ(str(p.file_name), u"name.tar");
  EXPECT_EQ(str(p.extension), u".gz");

  p = tool::split_path(u"name");
  EXPECT_EQ(str(p.drive), u"");
  EXPECT_EQ(str(p.folder), u"");
  EXPECT_EQ(str(p.file_name), u"name");
  EXPECT_EQ(str(p.extension), u"");

  std::u16string too_long = u"/" + std::u16string(300, u'x');
  p = tool::split_path(too_long.c_str());
  EXPECT_EQ(str(p.file_name), u"") << "a part too long for its buffer empties every part";
}

TEST(Paths, full_path) {
  // Relative inputs are completed from the current folder, so the expected results are built from
  // it at run time.
  std::u16string cwd = wide(std::filesystem::current_path().string());
  struct {
    std::u16string in, out;
  } cases[] = {
      {u"/tmp/a/../b", u"/tmp/b"},
      {u"\\tmp\\a\\..\\b\\", u"/tmp/b/"},  // a trailing backslash comes back as "/"
      {u"rel\\dir\\", cwd + u"/rel/dir/"},
      {u"rel", cwd + u"/rel"},
      {u"/" + std::u16string(400, u'y'), u"/" + std::u16string(400, u'y')},  // longer than MAX_PATH
  };
  for (auto& c : cases) EXPECT_EQ(str(tool::full_path(c.in.c_str())), c.out) << std::string(c.in.begin(), c.in.end());
  EXPECT_EQ(str(tool::full_path(u"")), u"") << "unresolvable: the input unchanged";
}

TEST(Paths, relative_and_home) {
  EXPECT_TRUE(tool::path_is_relative(u"a/b"));
  EXPECT_FALSE(tool::path_is_relative(u"/a/b"));
  EXPECT_FALSE(tool::path_is_relative(u"\\a"));
  EXPECT_FALSE(tool::path_is_relative(u"C:\\a"));

  // The link names the running test program; its folder, not the current one, is the base that
  // home_path() uses.
  std::u16string folder = wide(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  EXPECT_EQ(str(tool::home_path(u"data\\x.txt")), folder + u"/data/x.txt");
  EXPECT_EQ(str(tool::home_path(u"/etc\\x")), u"/etc\\x") << "an absolute path is left as it is";
}

TEST(Paths, file_exists) {
  // The process id keeps test programs running at the same time out of each other's folders.
  std::string dir = testing::TempDir() + "paths_test_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::string file = dir + "/f.txt";
  std::fclose(std::fopen(file.c_str(), "w"));
  EXPECT_TRUE(tool::file_exists(wide(file).c_str()));
  EXPECT_FALSE(tool::file_exists(wide(dir).c_str())) << "a folder is not a file";
  EXPECT_FALSE(tool::file_exists(wide(dir + "/missing").c_str()));
  std::filesystem::remove_all(dir);
}

}  // namespace
