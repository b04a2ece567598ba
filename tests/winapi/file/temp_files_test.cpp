/*
 * Checks where temporary files go and that they are private to the user. Two tests pass a new
 * folder to a guard and expect the temp path below it, or below /tmp when the folder already there
 * is open to others.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "windows.h"

namespace {

using winapi_test::runtime_dir_guard;

std::string temp_path() {
  char buffer[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, buffer);
  // The call returns 0 on failure and the size needed when the buffer is too short; both become an
  // empty string.
  return n && n < MAX_PATH ? std::string(buffer, n) : std::string();
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  // A path that cannot be examined gives 0, which fails the checks for 0700 and 0600.
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(TempFiles, ThePrivateFolderAndExclusiveFiles) {
  winapi_test::temp_folder runtime;
  runtime_dir_guard guard(runtime.path().string());
  std::string folder = temp_path();
  EXPECT_EQ(folder, runtime.path().string() + "/velko-temp/");
  EXPECT_EQ(mode_of(folder), 0700u);

  char first[MAX_PATH], second[MAX_PATH];
  // Number 0 asks for a free name. "curious" is cut to "cur", so both calls use the same prefix
  // and their names must differ by number.
  UINT a = GetTempFileNameA(folder.c_str(), "curious", 0, first);
  UINT b = GetTempFileNameA(folder.c_str(), "cur", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_STRNE(first, second);
  EXPECT_EQ(std::string(first).rfind(folder + "cur", 0), 0u) << "three characters of the prefix: " << first;
  EXPECT_EQ(mode_of(first), 0600u) << "the file is made, for this user only";

  char named[MAX_PATH];
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "x", 0xABC, named), 0xABCu);
  EXPECT_EQ(std::string(named), folder + "xABC.tmp");
  EXPECT_FALSE(std::filesystem::exists(named)) << "a given number only names the file";

  EXPECT_TRUE(DeleteFileA(first));
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(DeleteFileA(first));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  DeleteFileA(second);
}

TEST(TempFiles, AFolderOthersCanEnterIsNotUsed) {
  winapi_test::temp_folder runtime;
  runtime_dir_guard guard(runtime.path().string());
  std::string shared = runtime.path().string() + "/velko-temp";
  std::filesystem::create_directory(shared);
  // The mode is set separately because the umask may remove bits when the folder is created.
  chmod(shared.c_str(), 0777);
  std::string folder = temp_path();
  EXPECT_NE(folder, shared + "/");
  EXPECT_EQ(folder, "/tmp/velko-temp-" + std::to_string(getuid()) + "/");
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST(TempFiles, ShortBuffersAskForTheSize) {
  std::string folder = temp_path();
  char small[4];
  EXPECT_EQ(GetTempPathA(sizeof small, small), DWORD(folder.size() + 1));
}

}  // namespace
