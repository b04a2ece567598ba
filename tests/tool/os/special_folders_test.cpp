/*
 * Checks the mapping from folder names to numeric ids and from ids to paths, including the case
 * where a system function cannot be found. The path test redirects the home folder through
 * environment variables, which are shared by the whole process, so scoped_home puts them back when
 * it ends.
 */
#include "tool/os/special_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <winapi_testing.h>

#include <cstdlib>
#include <string>

#include "support/strings.h"
#include "tool/text/string.h"

namespace {

using test_support::str;

// A home folder of the test's own, without a user-dirs file.
class scoped_home {
public:
  scoped_home() {
    // Both old values must be read before the setenv calls below replace them.
    save("HOME", home_, had_home_);
    save("XDG_CONFIG_HOME", config_, had_config_);
    path_ = testing::TempDir() + "home_" + std::to_string(getpid());
    setenv("HOME", path_.c_str(), 1);
    // Points the configuration lookup into the test's own home, so that the real user's folder
    // settings cannot change the expected paths.
    setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
  }
  ~scoped_home() {
    restore("HOME", home_, had_home_);
    restore("XDG_CONFIG_HOME", config_, had_config_);
  }
  std::u16string path() const { return std::u16string(path_.begin(), path_.end()); }

private:
  static void save(const char* name, std::string& value, bool& had) {
    const char* v = getenv(name);
    // Kept apart from the value so that a variable that was set but empty is restored as empty,
    // and one that was missing is removed again.
    had = v != nullptr;
    if (v) value = v;
  }
  static void restore(const char* name, const std::string& value, bool had) {
    if (had)
      setenv(name, value.c_str(), 1);
    else
      unsetenv(name);
  }
  std::string path_, home_, config_;
  bool had_home_ = false, had_config_ = false;
};

TEST(SpecialFolders, names) {
  struct {
    const char* name;
    int folder;
  } cases[] = {{"applications", 1}, {"appdata", 2}, {"appData", 2}, {"USER_APPDATA", 2}, {"home", 3},
               {"USER_HOME", 3},    {"desktop", 4}, {"downloads", 5}, {"DOWNLOADS", 5}, {"documents", 6},
               {"USER_DOCUMENTS", 6}, {"music", 7}, {"videos", 8},   {"pictures", 9},  {"root", 10},
               {"Home", 0},         {"", 0},        {"elsewhere", 0}};
  // Letter case matters: "home" gives 3 while "Home" gives 0, the answer for an unknown name.
  for (auto& c : cases) EXPECT_EQ(tool::special_folder_id(c.name), c.folder) << c.name;
}

TEST(SpecialFolders, paths_of_the_user) {
  scoped_home home;
  EXPECT_EQ(str(tool::special_folder_path(3)), home.path());
  EXPECT_EQ(str(tool::special_folder_path(5)), home.path() + u"/Downloads");
  EXPECT_EQ(str(tool::special_folder_path(6)), home.path() + u"/Documents");
  EXPECT_EQ(str(tool::special_folder_path(11)), u"");
  EXPECT_EQ(str(tool::special_folder_path(-1)), u"");
}

TEST(SpecialFolders, downloads_without_the_system_function) {
  // This style starts the test program again for the child process instead of continuing from a
  // plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The export is hidden in the child only, so other tests still find it. The child reports
  // through its exit code: 0 when the path came back empty.
  EXPECT_EXIT(
      {
        winapi_testing::hide_export("shell32.dll", "SHGetKnownFolderPath");
        std::_Exit(tool::special_folder_path(5).is_empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
