/*
 * Checks that an open handle gives back the canonical path of its file, and how the call answers
 * short buffers, bad flags and closed handles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "windows.h"

TEST(FinalPath, NamesTheFileBehindAHandle) {
  winapi_test::temp_folder folder;
  std::ofstream(folder.path() / "data.bin") << "x";
  std::u16string roundabout = folder.wide() + u"/./sub/../data.bin";
  // With `sub` present, `sub/..` leads back to the folder whether it is resolved as text or on
  // disk.
  std::filesystem::create_directory(folder.path() / "sub");
  HANDLE file = CreateFileW(roundabout.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char16_t path[MAX_PATH];
  DWORD length = GetFinalPathNameByHandleW(file, path, MAX_PATH, 0);
  EXPECT_EQ(std::u16string(path, length), std::filesystem::canonical(folder.path() / "data.bin").u16string());
  // On success the result leaves out the terminator, hence one more here.
  EXPECT_EQ(GetFinalPathNameByHandleW(file, path, 3, 0), length + 1) << "the size needed with the terminator";
  EXPECT_EQ(GetFinalPathNameByHandleW(file, path, MAX_PATH, 4), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CloseHandle(file);
  EXPECT_EQ(GetFinalPathNameByHandleW(file, path, MAX_PATH, 0), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}
