/*
 * Checks that the last error set on one thread is not seen on another, and that a failing file
 * call leaves the Windows code for its path.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "windows.h"

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1, so the thread must really store ERROR_SUCCESS.
  DWORD seen_elsewhere = 1;
  std::thread([&] { seen_elsewhere = GetLastError(); }).join();
  EXPECT_EQ(seen_elsewhere, DWORD(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST(LastError, FailingCallsSetWindowsCodesFromErrno) {
  struct {
    const char16_t* path;
    DWORD error;
  } cases[] = {
      {u"/nonexistent-velko-dir/file", ERROR_FILE_NOT_FOUND},
      {u"/etc/passwd/inside", ERROR_PATH_NOT_FOUND},
      {u"D:\\file", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Clears the code of the case before.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error) << "case " << int(&c - cases);
  }
}
