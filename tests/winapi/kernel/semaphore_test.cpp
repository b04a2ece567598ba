/*
 * Takes semaphores through creation, waits, releases and closing: the count and its maximum on one
 * thread, a release that wakes a blocked thread, and the errors for bad counts and closed handles.
 * A successful wait takes one from the count and a release adds to it, so each expectation depends
 * on the calls before it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "windows.h"

TEST(Semaphore, CountsUpToItsMaximum) {
  HANDLE s = CreateSemaphoreW(nullptr, 1, 2, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(s, 10), DWORD(WAIT_TIMEOUT));
  LONG previous = -1;
  // The count is 0 here, so releasing 2 fills it exactly to the maximum; one more below is
  // refused.
  EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TOO_MANY_POSTS));
  EXPECT_TRUE(CloseHandle(s));
}

namespace {

// Whether the thread is blocked in the kernel ("S" in its stat line: sleeping).
bool thread_sleeps(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t name_end = line.rfind(')');  // the command name may hold spaces
  // The state letter follows the name, as in "12 (name) S 1". An unreadable stat leaves the line
  // empty, which counts as not sleeping.
  return name_end != std::string::npos && line.compare(name_end, 3, ") S") == 0;
}

}  // namespace

// The release comes only once the waiter sleeps in its wait, so the wake-up is what is tested.
TEST(Semaphore, WakesAWaiterOnAnotherThread) {
  HANDLE s = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  std::atomic<pid_t> waiter_id{0};
  std::atomic<bool> returned{false};
  DWORD result = 0;
  std::thread waiter([&] {
    // Published before the wait, so that the polling loop knows which thread to look up; 0 means
    // not started yet.
    waiter_id = gettid();
    result = WaitForSingleObject(s, INFINITE);
    returned = true;
  });
  while (!returned && !(waiter_id && thread_sleeps(waiter_id))) std::this_thread::yield();
  EXPECT_FALSE(returned) << "the wait returned before the release";
  EXPECT_TRUE(ReleaseSemaphore(s, 1, nullptr));
  waiter.join();
  // The result is a plain DWORD, so it is read only after the join, which orders it after the
  // waiter's write.
  EXPECT_EQ(result, DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(s, 0), DWORD(WAIT_TIMEOUT)) << "the waiter took the count";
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
