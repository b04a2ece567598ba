// Proleptic Gregorian calendar arithmetic in FILETIME ticks (100 ns since 1601-01-01 UTC).
#pragma once

#include "windef.h"

namespace winapi {

constexpr LONGLONG ticks_per_millisecond = 10000;
constexpr LONGLONG ticks_per_minute = 60 * 1000 * ticks_per_millisecond;
constexpr LONGLONG ticks_per_day = 24 * 60 * ticks_per_minute;
// 1970-01-01 in FILETIME ticks.
constexpr LONGLONG unix_epoch_ticks = 116444736000000000LL;

bool is_leap_year(int year);
int days_in_month(int year, int month);
// Days since 1601-01-01 of a date, and back; day of week 0 is Sunday.
LONGLONG days_from_date(int year, int month, int day);
void date_from_days(LONGLONG days, int& year, int& month, int& day);
int day_of_week(LONGLONG days);

// False for fields outside their ranges (years 1601 to 30827).
bool valid_system_time(const SYSTEMTIME& time);
LONGLONG ticks_from_system_time(const SYSTEMTIME& time);  // fields must be valid
SYSTEMTIME system_time_from_ticks(LONGLONG ticks);       // ticks must be >= 0

LONGLONG ticks_of(const FILETIME& time);
FILETIME file_time_of(LONGLONG ticks);

LONGLONG now_ticks();  // the current UTC time (kernel/wall_clock.cpp)

}  // namespace winapi
