/*
 * Covers what each thread sees in a thread-local slot, how a read changes the last error, and how
 * injected failures make stores fail.
 */
#include <gtest/gtest.h>

#include <thread>

#include "winapi_testing.h"
#include "windows.h"

TEST(ThreadLocalSlots, HoldOneValuePerThread) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  int mine = 1, theirs = 2;
  EXPECT_TRUE(TlsSetValue(slot, &mine));
  // Starts non-null, so that the null expected later can only come from the new thread's own read.
  void* seen_before = &mine;
  void* seen_after = nullptr;
  std::thread([&] {
    seen_before = TlsGetValue(slot);
    TlsSetValue(slot, &theirs);
    seen_after = TlsGetValue(slot);
  }).join();
  EXPECT_EQ(seen_before, nullptr);
  EXPECT_EQ(seen_after, &theirs);
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(TlsGetValue(slot), &mine);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "a successful read clears the last error";
  EXPECT_TRUE(TlsFree(slot));

  // The index may be the one just freed, where this thread had stored a pointer; the old value
  // must not show through.
  DWORD again = TlsAlloc();
  EXPECT_EQ(TlsGetValue(again), nullptr) << "a new slot starts empty";
  TlsFree(again);
}

TEST(ThreadLocalSlots, InjectedStoreFailuresFailTheNextStores) {
  DWORD slot = TlsAlloc();
  int value = 1;
  winapi_testing::fail_tls_set_value(2);
  EXPECT_FALSE(TlsSetValue(slot, &value));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_FALSE(TlsSetValue(slot, &value));
  EXPECT_EQ(TlsGetValue(slot), nullptr) << "nothing was stored";
  EXPECT_TRUE(TlsSetValue(slot, &value));
  EXPECT_EQ(TlsGetValue(slot), &value);
  // The second call replaces the pending failure instead of adding to it, so the next store
  // succeeds.
  winapi_testing::fail_tls_set_value(1);
  winapi_testing::fail_tls_set_value(0);
  EXPECT_TRUE(TlsSetValue(slot, &value));
  TlsFree(slot);
}
