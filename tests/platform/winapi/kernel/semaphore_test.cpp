/*
 * Takes semaphores through their life by handle: the count falls with waits and rises with
 * releases up to a maximum, a release on one thread ends a wait on another, and wrong counts or
 * handles fail with an error code.
 */
#include <gtest/gtest.h>

#include <thread>

#include "windows.h"

TEST(Semaphore, CountsUpToItsMaximum) {
  HANDLE s = CreateSemaphoreW(nullptr, 1, 2, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(s, 10), DWORD(WAIT_TIMEOUT));
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(previous, 0);
  // The count is already at its maximum of 2, so one more is refused.
  EXPECT_FALSE(ReleaseSemaphore(s, 1, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TOO_MANY_POSTS));
  EXPECT_TRUE(CloseHandle(s));
}

TEST(Semaphore, WakesAWaiterOnAnotherThread) {
  HANDLE s = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  DWORD result = 0;
  std::thread waiter([&] { result = WaitForSingleObject(s, INFINITE); });
  Sleep(5);
  // Works in either order: a release that comes before the wait leaves a count for it to take.
  ReleaseSemaphore(s, 1, nullptr);
  waiter.join();
  EXPECT_EQ(result, DWORD(WAIT_OBJECT_0));
  CloseHandle(s);
}

TEST(Semaphore, BadArgumentsAndHandlesFail) {
  EXPECT_EQ(CreateSemaphoreW(nullptr, 2, 1, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  HANDLE s = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  CloseHandle(s);
  EXPECT_FALSE(CloseHandle(s));  // already closed
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_FAILED);
  int not_a_handle;
  EXPECT_FALSE(ReleaseSemaphore(&not_a_handle, 1, nullptr));
}
