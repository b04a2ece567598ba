/*
 * Sets a wall clock and time zone through the testing switches and checks that the system time,
 * file time, local time and zone information agree with them. The fixture stops the monotonic
 * clock before each test, so time moves only by advance_clock and results can be compared exactly.
 * Those settings are shared by the whole process, which is why the fixture undoes them after each
 * test.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "sysinfoapi.h"
#include "timezoneapi.h"
#include "winapi_testing.h"

namespace {

// A set wall clock on the stopped monotonic clock in a chosen zone; everything goes back after.
struct WallClock : ::testing::Test {
  void SetUp() override { winapi_testing::use_manual_clock(true); }
  // Runs even when an ASSERT ended the test early, so a failed row leaves no set clock or zone to
  // the tests that follow.
  void TearDown() override {
    winapi_testing::reset_wall_clock();
    winapi_testing::set_time_zone("");
    winapi_testing::use_manual_clock(false);
  }
};

// The third member is the day of the week, left 0 here because SystemTimeToFileTime ignores it.
SYSTEMTIME utc(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

// Counts 100 ns ticks since 1601, joining the two 32-bit halves. The check is an EXPECT because
// ASSERT cannot be used in a function that returns a value.
LONGLONG ticks_of(const SYSTEMTIME& time) {
  FILETIME f;
  EXPECT_TRUE(SystemTimeToFileTime(&time, &f));
  return LONGLONG((ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

LONGLONG file_time_now() {
  FILETIME f;
  GetSystemTimeAsFileTime(&f);
  return LONGLONG((ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

void expect_time(const SYSTEMTIME& t, WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second,
                 WORD day_of_week) {
  EXPECT_EQ(t.wYear, year);
  EXPECT_EQ(t.wMonth, month);
  EXPECT_EQ(t.wDay, day);
  EXPECT_EQ(t.wHour, hour);
  EXPECT_EQ(t.wMinute, minute);
  EXPECT_EQ(t.wSecond, second);
  EXPECT_EQ(t.wDayOfWeek, day_of_week);
}

}  // namespace

// Each row sets the clock and zone, then moves the manual clock on: the system time, the file
// time, the local time and the zone's state in force follow, across local midnight and across
// the switches to and from daylight time.
TEST_F(WallClock, system_local_and_zone_answers_follow_the_set_clock) {
  // In the first row 00:59:30 UTC plus 60000 ms is 01:00:30 UTC, just past the switch, so Berlin
  // jumps from 01:59:59 to 03:00:00 and shows 03:00:30. Its bias is -60 - 60 = -120, as UTC is
  // local time plus bias.
  struct {
    const char* name;
    const char* zone;
    SYSTEMTIME start;
    DWORD advance_ms;
    SYSTEMTIME after_utc;
    SYSTEMTIME after_local;  // wDayOfWeek checked too
    DWORD zone_state;
    LONG bias_in_force;  // Bias plus the standard or daylight bias, in minutes
  } cases[] = {
      {"Berlin into daylight time", "Europe/Berlin", utc(2024, 3, 31, 0, 59, 30), 60000,
       utc(2024, 3, 31, 1, 0, 30), SYSTEMTIME{2024, 3, 0, 31, 3, 0, 30, 0}, TIME_ZONE_ID_DAYLIGHT, -120},
      {"Berlin back to standard time", "Europe/Berlin", utc(2024, 10, 27, 0, 59, 0), 120000,
       utc(2024, 10, 27, 1, 1, 0), SYSTEMTIME{2024, 10, 0, 27, 2, 1, 0, 0}, TIME_ZONE_ID_STANDARD, -60},
      {"New York across local midnight", "America/New_York", utc(2024, 1, 16, 4, 59, 59), 2000,
       utc(2024, 1, 16, 5, 0, 1), SYSTEMTIME{2024, 1, 2, 16, 0, 0, 1, 0}, TIME_ZONE_ID_STANDARD, 300},
      {"Tokyo has no daylight time", "Asia/Tokyo", utc(2024, 12, 31, 14, 59, 0), 60000,
       utc(2024, 12, 31, 15, 0, 0), SYSTEMTIME{2025, 1, 3, 1, 0, 0, 0, 0}, TIME_ZONE_ID_UNKNOWN, -540},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(winapi_testing::set_time_zone(c.zone));
    winapi_testing::set_wall_clock(c.start);
    SYSTEMTIME now;
    GetSystemTime(&now);
    // Compared as ticks, since the answer carries a day of the week and the row's start does not.
    EXPECT_EQ(ticks_of(now), ticks_of(c.start)) << "the clock stands while the manual clock does";
    winapi_testing::advance_clock(c.advance_ms);
    GetSystemTime(&now);
    const SYSTEMTIME& u = c.after_utc;
    // Passes the answer's own day of the week, because utc() left it 0; the local time below is
    // checked against a real one.
    expect_time(now, u.wYear, u.wMonth, u.wDay, u.wHour, u.wMinute, u.wSecond, now.wDayOfWeek);
    EXPECT_EQ(file_time_now(), ticks_of(c.after_utc));
    SYSTEMTIME local;
    GetLocalTime(&local);
    const SYSTEMTIME& l = c.after_local;
    expect_time(local, l.wYear, l.wMonth, l.wDay, l.wHour, l.wMinute, l.wSecond, l.wDayOfWeek);
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(GetTimeZoneInformation(&info), c.zone_state);
    // Bias alone is the zone's base offset, and the state tells which extra applies; a zone
    // without daylight time adds none.
    LONG extra = c.zone_state == TIME_ZONE_ID_DAYLIGHT ? info.DaylightBias
                 : c.zone_state == TIME_ZONE_ID_STANDARD ? info.StandardBias : 0;
    EXPECT_EQ(info.Bias + extra, c.bias_in_force);
  }
}

TEST_F(WallClock, reset_returns_to_the_real_time_and_bad_settings_change_nothing) {
  winapi_testing::set_wall_clock(utc(2001, 2, 3, 4, 5, 6));
  winapi_testing::set_wall_clock(utc(2001, 2, 30, 4, 5, 6));  // no such day
  SYSTEMTIME now;
  GetSystemTime(&now);
  // Still the first setting, a Saturday (6): the impossible date was not rolled over into March.
  expect_time(now, 2001, 2, 3, 4, 5, 6, 6);
  EXPECT_FALSE(winapi_testing::set_time_zone("Nowhere/Atlantis"));
  ASSERT_TRUE(winapi_testing::set_time_zone("Asia/Tokyo"));
  EXPECT_FALSE(winapi_testing::set_time_zone("Nowhere/Atlantis"));
  TIME_ZONE_INFORMATION info;
  GetTimeZoneInformation(&info);
  EXPECT_EQ(info.Bias, -540) << "an unknown zone leaves the one in force";

  winapi_testing::reset_wall_clock();
  // Unix seconds times 10000000 are 100 ns ticks, and the constant shifts their start from 1970 to
  // 1601. The 5 s margin below covers the whole-second rounding of std::time and a slow run.
  LONGLONG real = 116444736000000000LL + LONGLONG(std::time(nullptr)) * 10000000;
  EXPECT_LT(std::llabs(file_time_now() - real), 5 * 10000000LL);
}
