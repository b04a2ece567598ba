/*
 * Asks from a second thread whether it can enter while the section is held twice, once and not at
 * all.
 */
#include <gtest/gtest.h>

#include <thread>

#include "windows.h"

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));  // the owner enters again
  BOOL other_entered = TRUE;
  std::thread([&] { other_entered = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(other_entered);
  LeaveCriticalSection(&cs);
  std::thread([&] { other_entered = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(other_entered) << "still held once";
  LeaveCriticalSection(&cs);
  std::thread([&] {
    // The section belongs to the thread that entered it, so this thread must leave it before it
    // ends.
    other_entered = TryEnterCriticalSection(&cs);
    if (other_entered) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(other_entered);
  DeleteCriticalSection(&cs);
}
