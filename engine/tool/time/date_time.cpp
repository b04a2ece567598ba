// Calendar arithmetic of date_time: parts to ticks through a day number, ticks to parts
// through the Gregorian 400-, 100-, 4- and 1-year cycles. Divisions round towards minus
// infinity so that moments before 1601 (negative ticks) convert both ways like later ones.
#include "tool/time/date_time.h"

#include <limits>

namespace tool {

namespace {

// Days before each month in a common year.
constexpr int days_before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Day number of 0000-01-01 counted from 1601-01-01.
constexpr int64_t epoch_day = 584'754;

constexpr int64_t days_per_400_years = 146'097;
constexpr int64_t days_per_100_years = 36'524;
constexpr int64_t days_per_4_years = 1'461;

template <class T>
T floor_div(T a, T b) {
  T q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

template <class T>
T floor_mod(T a, T b) {
  T r = a % b;
  return (r != 0 && (r < 0) != (b < 0)) ? r + b : r;
}

int64_t day_number(int64_t year, int month, int64_t day) {
  int64_t n = 365 * year + floor_div<int64_t>(year, 4) - floor_div<int64_t>(year, 100) + floor_div<int64_t>(year, 400);
  n += days_before_month[month - 1] + day;
  if (month <= 2 && is_leap_year(int(year))) --n;
  return n - epoch_day;
}

// Year, day of the year and month/day from a day count since 0001-01-01.
void civil_from_days(int64_t n, date_time::parts& p) {
  int64_t q400 = floor_div(n, days_per_400_years);
  n -= q400 * days_per_400_years;
  int64_t q100 = n / days_per_100_years;
  if (q100 == 4) q100 = 3;  // the last day of a 400-year cycle
  n -= q100 * days_per_100_years;
  int64_t q4 = n / days_per_4_years;
  n -= q4 * days_per_4_years;
  int64_t q1 = n / 365;
  if (q1 == 4) q1 = 3;  // the leap day closing a 4-year cycle
  n -= q1 * 365;

  p.year = int32_t(1 + q400 * 400 + q100 * 100 + q4 * 4 + q1);
  p.day_of_year = int32_t(n);
  bool leap = is_leap_year(p.year);
  int month = 12;
  while (month > 1 && n < days_before_month[month - 1] + (leap && month > 2 ? 1 : 0)) --month;
  p.month = month;
  p.day = int32_t(n - days_before_month[month - 1] - (leap && month > 2 ? 1 : 0) + 1);
}

}  // namespace

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

bool date_time::from_parts(const parts& p, date_time& out) {
  if (p.year < min_year || p.year > max_year) return false;
  int month = p.month < 1 ? 1 : p.month > 12 ? 12 : p.month;

  // The parts are summed in 128 bits, so that any 32-bit part is safe, then checked.
  __int128 days = day_number(p.year, month, p.day);
  __int128 seconds = days * 86'400 + __int128(p.hour) * 3'600 + __int128(p.minute) * 60 + p.second;
  __int128 ticks = seconds * ticks_per_second + __int128(p.millisecond) * 10'000 + __int128(p.microsecond) * 10 +
                   floor_div<int64_t>(int64_t(p.nanosecond) + 50, 100);
  if (ticks < std::numeric_limits<int64_t>::min() || ticks > std::numeric_limits<int64_t>::max()) return false;
  out.ticks = int64_t(ticks);
  out.offset = 0;
  return true;
}

date_time date_time::from_fields(int year, int month, int day, int hour, int minute, int second) {
  parts p;
  p.year = year;
  p.month = month;
  p.day = day;
  p.hour = hour;
  p.minute = minute;
  p.second = second;
  date_time t;
  from_parts(p, t);
  return t;
}

date_time::parts date_time::to_parts() const {
  parts p;
  int64_t days = floor_div(ticks, ticks_per_day);
  p.day_of_week = int32_t(floor_mod<int64_t>(days + 584'752, 7));
  civil_from_days(days + epoch_day - 366, p);  // 366: the length of year 0

  int64_t rest = floor_mod(ticks, ticks_per_day);
  int64_t seconds = rest / ticks_per_second;
  int64_t fraction = rest % ticks_per_second;
  p.hour = int32_t(seconds / 3'600);
  p.minute = int32_t(seconds / 60 % 60);
  p.second = int32_t(seconds % 60);
  p.millisecond = int32_t(fraction / 10'000);
  p.microsecond = int32_t(fraction / 10 % 1'000);
  p.nanosecond = int32_t(fraction % 10 * 100);
  return p;
}

namespace {

bool set_part(date_time& t, int32_t date_time::parts::*part, int value) {
  date_time::parts p = t.to_parts();
  p.*part = value;
  date_time rebuilt;
  if (!date_time::from_parts(p, rebuilt)) return false;
  t.ticks = rebuilt.ticks;  // the offset stays what it was
  return true;
}

}  // namespace

bool date_time::set_year(int year) { return set_part(*this, &parts::year, year); }
bool date_time::set_day(int day) { return set_part(*this, &parts::day, day); }
bool date_time::set_hour(int hour) { return set_part(*this, &parts::hour, hour); }
bool date_time::set_minute(int minute) { return set_part(*this, &parts::minute, minute); }
bool date_time::set_second(int second) { return set_part(*this, &parts::second, second); }

bool date_time::set_month(int month) {
  parts p = to_parts();
  int64_t year = p.year + floor_div(month, 12);
  int rest = floor_mod(month, 12);
  if (rest == 0) {
    rest = 12;
    --year;
  }
  if (year < min_year || year > max_year) return false;
  p.year = int32_t(year);
  p.month = rest;
  date_time rebuilt;
  if (!from_parts(p, rebuilt)) return false;
  ticks = rebuilt.ticks;
  return true;
}

}  // namespace tool
