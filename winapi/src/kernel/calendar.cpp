// Day counting over the 400-year Gregorian cycle (146,097 days), anchored at 1601-01-01, which
// starts such a cycle.
#include "kernel/calendar.h"

namespace winapi {
namespace {

// Converts between dates, day numbers, 100 ns ticks and the two Windows time structures. The day
// number links the two sides: days_from_date builds it from a date and date_from_days takes it
// apart. The conversions do not check their input, so fields have to pass valid_system_time before
// they become ticks.
constexpr int days_before_month[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

// Rounds down where plain division rounds towards zero: -1 by 4 gives -1, which counts the leap
// day of years before 1601 correctly.
LONGLONG floor_div(LONGLONG a, LONGLONG b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // With 0 days in an impossible month, no day of it can pass as valid.
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : lengths[month];
}

LONGLONG days_from_date(int year, int month, int day) {
  LONGLONG y = LONGLONG(year) - 1601;
  // For 1970-01-01, y is 369: 134685 + 92 - 3 + 0 gives 134774 days.
  LONGLONG days = y * 365 + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
  return days + days_before_month[is_leap_year(year)][month] + day - 1;
}

void date_from_days(LONGLONG days, int& year, int& month, int& day) {
  LONGLONG cycles = floor_div(days, 146097);
  LONGLONG rest = days - cycles * 146097;
  // The last day of a cycle would open a fifth century: 146096 / 36524 is 4. Held at 3, it comes
  // out as 2000-12-31. The years below need the same limit for the last day of a leap year.
  LONGLONG centuries = rest / 36524 == 4 ? 3 : rest / 36524;
  rest -= centuries * 36524;
  LONGLONG quads = rest / 1461;
  rest -= quads * 1461;
  LONGLONG years = rest / 365 == 4 ? 3 : rest / 365;
  rest -= years * 365;
  year = int(1601 + cycles * 400 + centuries * 100 + quads * 4 + years);
  const int* before = days_before_month[is_leap_year(year)];
  month = 12;
  while (before[month] > rest) --month;
  day = int(rest - before[month]) + 1;
}

int day_of_week(LONGLONG days) { return int((days % 7 + 7 + 1) % 7); }  // 1601-01-01 was a Monday

// wDayOfWeek is not looked at, here or in the conversion to ticks.
bool valid_system_time(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= days_in_month(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 &&
         t.wSecond < 60 && t.wMilliseconds < 1000;
}

LONGLONG ticks_from_system_time(const SYSTEMTIME& t) {
  LONGLONG days = days_from_date(t.wYear, t.wMonth, t.wDay);
  LONGLONG seconds = days * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
  return seconds * 10000000 + t.wMilliseconds * ticks_per_millisecond;
}

// Ticks below a full millisecond are dropped, so a round trip can lose up to 9999 of them.
SYSTEMTIME system_time_from_ticks(LONGLONG ticks) {
  LONGLONG days = ticks / ticks_per_day;
  LONGLONG in_day = ticks % ticks_per_day;
  int year, month, day;
  date_from_days(days, year, month, day);
  SYSTEMTIME t;
  t.wYear = WORD(year);
  t.wMonth = WORD(month);
  t.wDay = WORD(day);
  t.wDayOfWeek = WORD(day_of_week(days));
  t.wHour = WORD(in_day / (60 * ticks_per_minute));
  t.wMinute = WORD(in_day / ticks_per_minute % 60);
  t.wSecond = WORD(in_day / 10000000 % 60);
  t.wMilliseconds = WORD(in_day / ticks_per_millisecond % 1000);
  return t;
}

LONGLONG ticks_of(const FILETIME& time) {
  // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32.
  return LONGLONG((ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME file_time_of(LONGLONG ticks) {
  return FILETIME{DWORD(ULONGLONG(ticks) & 0xFFFFFFFF), DWORD(ULONGLONG(ticks) >> 32)};
}

}  // namespace winapi
