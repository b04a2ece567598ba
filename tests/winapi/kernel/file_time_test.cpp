/*
 * Converts between calendar time and FILETIME, which counts 100 nanosecond ticks from the start of
 * 1601, and compares the two system clocks with each other.
 */
#include <gtest/gtest.h>

#include "windows.h"

namespace {

ULONGLONG ticks(const FILETIME& f) { return (ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

}  // namespace

TEST(FileTime, ConvertsKnownMomentsBothWays) {
  // The day of the week is passed as 0 and must come back computed: 1 January 1970 gives 4, a
  // Thursday. That moment is 11644473600 seconds after 1601, times 10^7 ticks.
  struct {
    SYSTEMTIME time;
    ULONGLONG ticks;
    WORD day_of_week;
  } cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, 0, 1},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000ULL, 4},
      {{2000, 2, 0, 29, 23, 59, 59, 999}, 125963423999990000ULL, 2},
      {{2024, 1, 0, 1, 0, 0, 0, 0}, 133485408000000000ULL, 1},
      {{30827, 12, 0, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0ULL, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time.wYear);
    FILETIME f;
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &f));
    EXPECT_EQ(ticks(f), c.ticks);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.day_of_week);
  }
}

TEST(FileTime, InvalidInputFails) {
  // A 29 February outside a leap year, a date before 1601, month 13 and hour 24.
  SYSTEMTIME invalid[] = {{2023, 2, 0, 29, 0, 0, 0, 0}, {1600, 12, 0, 31, 0, 0, 0, 0}, {2024, 13, 0, 1, 0, 0, 0, 0},
                          {2024, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& t : invalid) {
    FILETIME f;
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &f)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  // Sets the top bit of the 64-bit count, which makes it negative as a signed number.
  FILETIME negative{0, 0x80000000};
  SYSTEMTIME s;
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &s));
}

TEST(FileTime, SystemTimeMatchesTheFileTimeClock) {
  FILETIME before, after, from_system;
  GetSystemTimeAsFileTime(&before);
  SYSTEMTIME now;
  GetSystemTime(&now);
  GetSystemTimeAsFileTime(&after);
  ASSERT_TRUE(SystemTimeToFileTime(&now, &from_system));
  // SYSTEMTIME drops everything below a millisecond, up to 9999 ticks, so the converted time may
  // lie slightly before the first reading.
  EXPECT_GE(ticks(from_system) + 10000, ticks(before));
  EXPECT_LE(ticks(from_system), ticks(after));
}
