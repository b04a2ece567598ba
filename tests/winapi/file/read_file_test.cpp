// ReadFile on file handles: whole reads, short reads at the end, and the refused calls.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "windows.h"

namespace {

TEST(ReadFile, ReadsFromThePositionUntilTheEnd) {
  winapi_test::temp_folder folder;
  std::ofstream(folder.path() / "f.txt", std::ios::binary) << "0123456789";
  HANDLE f = CreateFileW(folder.wide("f.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  char buffer[8];
  // No read here can return 99, so a count left unwritten would show.
  DWORD got = 99;
  ASSERT_TRUE(ReadFile(f, buffer, 6, &got, nullptr));
  EXPECT_EQ(std::string(buffer, got), "012345");
  // Six of the ten bytes are consumed, so a request for 8 gets the last 4.
  ASSERT_TRUE(ReadFile(f, buffer, 8, &got, nullptr));
  EXPECT_EQ(std::string(buffer, got), "6789") << "fewer at the end";
  // Reading at the end succeeds with a count of 0; the count, not a failure, marks the end.
  ASSERT_TRUE(ReadFile(f, buffer, 8, &got, nullptr));
  EXPECT_EQ(got, 0u);

  // The handle is still open for these two calls, so the error is about the missing argument and
  // not about the handle.
  EXPECT_FALSE(ReadFile(f, nullptr, 1, &got, nullptr)) << "no buffer";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(ReadFile(f, buffer, 1, nullptr, nullptr)) << "no count and no OVERLAPPED";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(CloseHandle(f));
  EXPECT_FALSE(ReadFile(f, buffer, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
