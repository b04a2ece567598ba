/*
 * Checks the shell's folder lookups against a throwaway home. SetUp redirects the environment, a
 * test writes a user-dirs.dirs file where it needs one, then asks for folders and compares the
 * answers with paths under the temporary folder. Environment variables belong to the whole
 * process, so the fixture keeps the values it found and TearDown puts them back; lookups have to
 * happen between those two steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "winapi/test_text.h"
#include "windows.h"

namespace {

// Points HOME and XDG_CONFIG_HOME at a temporary folder for one test.
class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    save("HOME", home_);
    save("XDG_CONFIG_HOME", config_);
    save("XDG_DATA_HOME", data_);
    setenv("HOME", folder.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    // Unset rather than redirected, so that CSIDL_LOCAL_APPDATA has to fall back to .local/share
    // under HOME.
    unsetenv("XDG_DATA_HOME");
    std::filesystem::create_directory(folder.path() / "config");
  }
  void TearDown() override {
    restore("HOME", home_);
    restore("XDG_CONFIG_HOME", config_);
    restore("XDG_DATA_HOME", data_);
  }
  std::u16string folder_path(int csidl) {
    char16_t path[MAX_PATH];
    HRESULT result = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    // A failure becomes a text that no expected path equals, so one table can hold both outcomes.
    return SUCCEEDED(result) ? std::u16string(path) : u"<failed>";
  }
  winapi_test::temp_folder folder;

 private:
  // A variable that was absent differs from one that was empty: restore unsets the first and sets
  // the second to "".
  struct saved {
    bool set = false;
    std::string value;
  };
  static void save(const char* name, saved& into) {
    const char* value = std::getenv(name);
    into.set = value != nullptr;
    if (value) into.value = value;
  }
  static void restore(const char* name, const saved& from) {
    if (from.set) setenv(name, from.value.c_str(), 1);
    else unsetenv(name);
  }
  saved home_, config_, data_;
};

}  // namespace

TEST_F(Folders, SpecialFoldersAreTheXdgFolders) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the first lookup. The three entries cover expansion of $HOME, an absolute path taken as it
  // stands, and a relative path that is passed over in favour of the default Pictures.
  std::ofstream(folder.path() / "config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
      << "XDG_MUSIC_DIR=\"/srv/music\"\n"
      << "XDG_PICTURES_DIR=\"relative/ignored\"\n";
  std::u16string home = folder.wide();
  struct {
    int csidl;
    std::u16string path;
  } cases[] = {
      {CSIDL_PROFILE, home},
      {CSIDL_APPDATA, home + u"/config"},
      {CSIDL_LOCAL_APPDATA, home + u"/.local/share"},
      {CSIDL_PERSONAL, home + u"/Dokumente"},
      {CSIDL_MYMUSIC, u"/srv/music"},
      {CSIDL_MYPICTURES, home + u"/Pictures"},
      {CSIDL_MYVIDEO, home + u"/Videos"},
      {CSIDL_DESKTOP, home + u"/Desktop"},
      {CSIDL_DESKTOPDIRECTORY, home + u"/Desktop"},
      {CSIDL_DRIVES, u"<failed>"},
  };
  for (const auto& c : cases) EXPECT_EQ(folder_path(c.csidl), c.path) << "CSIDL " << c.csidl;
  char16_t path[MAX_PATH];
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_DRIVES, FALSE)) << "a virtual folder";
}

TEST_F(Folders, CreateFlagMakesTheFolder) {
  char16_t path[MAX_PATH];
  // No user-dirs.dirs is written in this test, so the documents folder has its default name.
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Documents"));
}

TEST_F(Folders, DownloadsIsAKnownFolder) {
  std::ofstream(folder.path() / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
  PWSTR path = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path), S_OK);
  EXPECT_EQ(std::u16string(path), folder.wide("Fetched"));
  CoTaskMemFree(path);
  GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // path still holds the freed pointer here, so the null check below shows that a failing call
  // clears it.
  EXPECT_EQ(SHGetKnownFolderPath(unknown, 0, nullptr, &path), E_INVALIDARG);
  EXPECT_EQ(path, nullptr);
}
