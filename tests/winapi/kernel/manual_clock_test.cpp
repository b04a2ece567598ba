/*
 * Checks that the tick count, the performance counter and the tool's millisecond ticks all follow
 * one manual clock, which the tests switch on, advance and switch off. The first test holds it
 * still and then moves it; the second covers the return to the running clock.
 */
#include <gtest/gtest.h>

#include "profileapi.h"
#include "sysinfoapi.h"
#include "synchapi.h"
#include "tool/time/ticks.h"
#include "winapi_testing.h"

namespace {

struct ManualClock : ::testing::Test {
  void SetUp() override { winapi_testing::use_manual_clock(true); }
  void TearDown() override { winapi_testing::use_manual_clock(false); }
};

LONGLONG counter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

TEST_F(ManualClock, every_clock_stands_still_until_advanced_and_then_moves_by_exactly_that) {
  ULONGLONG ticks = GetTickCount64();
  LONGLONG count = counter();
  uint64_t ms = tool::ticks_ms();
  Sleep(20);
  EXPECT_EQ(GetTickCount64(), ticks);
  EXPECT_EQ(counter(), count);
  EXPECT_EQ(tool::ticks_ms(), ms);

  winapi_testing::advance_clock(60000);
  EXPECT_EQ(GetTickCount64(), ticks + 60000);
  // The counter gains 1000000 per millisecond, so 60000 ms add 60000000000, a product that needs
  // the LL because it does not fit 32 bits.
  EXPECT_EQ(counter(), count + 60000LL * 1000000);
  EXPECT_EQ(tool::ticks_ms(), ms + 60000);
  // The 32-bit count wraps, so the expected value is cut to a DWORD in the same way.
  EXPECT_EQ(GetTickCount(), DWORD(ticks + 60000));
}

TEST(ManualClockOff, switching_back_never_runs_the_clock_backwards) {
  winapi_testing::use_manual_clock(true);
  ULONGLONG before = GetTickCount64();
  winapi_testing::advance_clock(3600 * 1000);
  winapi_testing::use_manual_clock(false);
  EXPECT_GE(GetTickCount64(), before + 3600 * 1000);
  winapi_testing::advance_clock(1000);  // ignored while off
  ULONGLONG a = GetTickCount64();
  Sleep(15);
  EXPECT_GE(GetTickCount64(), a + 10);
}

}  // namespace
