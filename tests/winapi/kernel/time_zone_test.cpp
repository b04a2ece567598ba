/*
 * Checks the time zone functions in zones chosen through TZ: yearly rules, the offset at given
 * moments, conversion back to UTC, the time now in force and refused input. TZ belongs to the
 * whole process, so the fixture saves it before each test and puts it back afterwards. A test that
 * depends on a zone calls use() before it converts anything. A null zone argument means the
 * process's current zone, while a TIME_ZONE_INFORMATION applies the rules it holds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "winapi/test_text.h"
#include "windows.h"

namespace {

// Runs each test in a chosen zone and restores the process's zone afterwards.
class TimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    // Copied, because the pointer from getenv may not outlive the setenv calls of the test.
    if (tz) saved_ = tz;
  }
  void TearDown() override {
    if (had_tz_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    // Makes the C library read TZ again; without it the test's zone could stay in force.
    tzset();
  }
  static void use(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  bool had_tz_ = false;
  std::string saved_;
};

SYSTEMTIME at(WORD year, WORD month, WORD day, WORD hour, WORD minute = 0) {
  // The 0 between month and day is the weekday, which SystemTimeToFileTime ignores.
  return SYSTEMTIME{year, month, 0, day, hour, minute, 0, 0};
}

// Minutes by which local time is ahead of UTC, negative to the west: the opposite sign of Bias.
int offset_minutes(const TIME_ZONE_INFORMATION* zone, SYSTEMTIME utc) {
  SYSTEMTIME local;
  EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(zone, &utc, &local));
  FILETIME u, l;
  SystemTimeToFileTime(&utc, &u);
  SystemTimeToFileTime(&local, &l);
  auto ticks = [](FILETIME f) { return (LONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  // File times count 100 ns units, 600000000 to the minute; Berlin in July differs by 72000000000,
  // which gives 120.
  return int((ticks(l) - ticks(u)) / 600000000);
}

}  // namespace

TEST_F(TimeZone, YearlyRulesOfTheZone) {
  // Bias is UTC minus local time in minutes, and the daylight bias is added to it: Berlin has -60,
  // and -120 in summer. Week 5 means the last one of the month. Hours are in the local time that
  // ends at the switch, so Berlin leaves standard time at 2 and daylight time at 3. Month 0 means
  // that the zone does not switch.
  struct {
    const char* zone;
    LONG bias, daylight_bias;
    WORD dst_month, dst_week, dst_hour, std_month, std_week, std_hour;
    const char16_t* standard_name;
  } cases[] = {
      {"Europe/Berlin", -60, -60, 3, 5, 2, 10, 5, 3, u"W. Europe Standard Time"},
      {"America/New_York", 300, -60, 3, 2, 2, 11, 1, 2, u"Eastern Standard Time"},
      {"Australia/Sydney", -600, -60, 10, 1, 2, 4, 1, 3, u"AUS Eastern Standard Time"},
      {"Asia/Tokyo", -540, 0, 0, 0, 0, 0, 0, 0, u"Tokyo Standard Time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    use(c.zone);
    TIME_ZONE_INFORMATION info;
    ASSERT_TRUE(GetTimeZoneInformationForYear(2024, nullptr, &info));
    EXPECT_EQ(info.Bias, c.bias);
    EXPECT_EQ(info.DaylightBias, c.daylight_bias);
    EXPECT_EQ(info.DaylightDate.wMonth, c.dst_month);
    EXPECT_EQ(info.DaylightDate.wDay, c.dst_week);
    EXPECT_EQ(info.DaylightDate.wHour, c.dst_hour);
    EXPECT_EQ(info.StandardDate.wMonth, c.std_month);
    EXPECT_EQ(info.StandardDate.wDay, c.std_week);
    EXPECT_EQ(info.StandardDate.wHour, c.std_hour);
    EXPECT_EQ(info.StandardDate.wDayOfWeek, 0) << "switches fall on Sundays";
    EXPECT_EQ(std::u16string(info.StandardName), c.standard_name);
  }
}

TEST_F(TimeZone, OffsetInForceAtAMoment) {
  struct {
    const char* zone;
    SYSTEMTIME utc;
    int minutes;
  } cases[] = {
      {"Europe/Berlin", at(2024, 1, 15, 12), 60},
      {"Europe/Berlin", at(2024, 7, 15, 12), 120},
      {"Europe/Berlin", at(2024, 3, 31, 0, 59), 60},   // a minute before the switch at 01:00 UTC
      {"Europe/Berlin", at(2024, 3, 31, 1, 0), 120},
      {"Europe/Berlin", at(2024, 10, 27, 0, 59), 120},
      {"Europe/Berlin", at(2024, 10, 27, 1, 0), 60},
      {"Australia/Sydney", at(2024, 1, 15, 0), 660},   // southern summer
      {"Australia/Sydney", at(2024, 7, 15, 0), 600},
      {"America/New_York", at(2024, 7, 4, 16), -240},
      {"UTC", at(2024, 7, 4, 16), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " month " + std::to_string(c.utc.wMonth) + " day " + std::to_string(c.utc.wDay));
    use(c.zone);
    EXPECT_EQ(offset_minutes(nullptr, c.utc), c.minutes) << "from the zone's history";
    // Rules are fetched for the UTC year. No case lies close to New Year, where the local year
    // could be another one.
    TIME_ZONE_INFORMATION rules;
    GetTimeZoneInformationForYear(c.utc.wYear, nullptr, &rules);
    EXPECT_EQ(offset_minutes(&rules, c.utc), c.minutes) << "from the year's rules";
  }
}

TEST_F(TimeZone, HistoryIsKeptWithoutARuleRecord) {
  use("Europe/Berlin");
  // Rules with today's summer time would give 120 for this July moment.
  EXPECT_EQ(offset_minutes(nullptr, at(1975, 7, 1, 12)), 60) << "no daylight time in Germany before 1980";
}

TEST_F(TimeZone, LocalTimeBackToUniversal) {
  use("Europe/Berlin");
  // Berlin is 120 minutes ahead in July, so 14:30 becomes 12:30.
  SYSTEMTIME local = at(2024, 7, 15, 14, 30), utc;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
  EXPECT_EQ(utc.wHour, 12);
  EXPECT_EQ(utc.wMinute, 30);
  TIME_ZONE_INFORMATION rules;
  GetTimeZoneInformationForYear(2024, nullptr, &rules);
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&rules, &local, &utc));
  EXPECT_EQ(utc.wHour, 12);
}

TEST_F(TimeZone, CurrentInformationSaysWhichTimeIsInForce) {
  use("Asia/Tokyo");
  TIME_ZONE_INFORMATION info;
  // A zone without daylight time answers UNKNOWN, not STANDARD.
  EXPECT_EQ(GetTimeZoneInformation(&info), DWORD(TIME_ZONE_ID_UNKNOWN));
  EXPECT_EQ(info.Bias, -540);
  use("Europe/Berlin");
  // Which of the two it is depends on the day the test runs; the last check picks the bias to
  // match.
  DWORD id = GetTimeZoneInformation(&info);
  EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
  SYSTEMTIME now_utc, now_local;
  GetSystemTime(&now_utc);
  GetLocalTime(&now_local);
  FILETIME u, l;
  SystemTimeToFileTime(&now_utc, &u);
  SystemTimeToFileTime(&now_local, &l);
  auto ticks = [](FILETIME f) { return (LONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  // Half a minute is added so that the division rounds to the nearest minute: 60 minutes and 5 ms
  // still give 60.
  LONGLONG minutes = (ticks(l) - ticks(u) + 300000000) / 600000000;  // the two reads are a moment apart
  EXPECT_EQ(minutes, -(info.Bias + (id == TIME_ZONE_ID_DAYLIGHT ? info.DaylightBias : info.StandardBias)));
}

TEST_F(TimeZone, InvalidInputFails) {
  // February 2024 has 29 days, so the 30th is no date even in this leap year.
  SYSTEMTIME bad = at(2024, 2, 30, 0), out;
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &bad, &out));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}
