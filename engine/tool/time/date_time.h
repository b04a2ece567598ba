// A moment as 100-nanosecond ticks since 1601-01-01 00:00 (the FILETIME epoch) in the
// proleptic Gregorian calendar, plus the UTC offset those ticks contain. Calendar arithmetic
// lives in date_time.cpp, the clock and time zone in time_zone.cpp, the ISO 8601 text form
// in iso8601.cpp and locale formatting in date_format.cpp.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class C, class OC>
class string_t;
using string = string_t<char, char16_t>;
using ustring = string_t<char16_t, char>;

constexpr int64_t ticks_per_second = 10'000'000;
constexpr int64_t ticks_per_minute = 60 * ticks_per_second;
constexpr int64_t ticks_per_day = 86'400 * ticks_per_second;

bool is_leap_year(int year);
// 28 to 31; 0 for a month outside 1 to 12.
int days_in_month(int year, int month);

struct date_time {
  int64_t ticks = 0;   // a local time holds the wall-clock reading
  int64_t offset = 0;  // the UTC offset contained in ticks; 0 for UTC

  struct parts {
    int32_t year = 0;
    int32_t month = 0;  // 1 to 12
    int32_t day = 0;    // 1 to 31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    int32_t microsecond = 0;
    int32_t nanosecond = 0;   // a multiple of 100
    int32_t day_of_year = 0;  // 0 for 1 January
    int32_t day_of_week = 0;  // 0 Monday to 6 Sunday
  };

  // Which parts an ISO text had or should have.
  enum iso_flags : unsigned {
    ISO_DATE = 1,
    ISO_TIME = 2,
    ISO_SECONDS = 4,
    ISO_TIME_ZONE = 0x10,
  };

  static constexpr int min_year = -29'000;
  static constexpr int max_year = 29'000;

  // Calendar parts. Lower parts carry into higher ones; false (nothing written) when the
  // year is outside min_year..max_year or the moment does not fit the tick count.
  static bool from_parts(const parts& p, date_time& out);
  static date_time from_fields(int year, int month, int day, int hour, int minute, int second);
  parts to_parts() const;

  // Each replaces one part and rebuilds, so out-of-range values carry into the next part.
  // False, with the value unchanged, when the result is out of range.
  bool set_year(int year);
  bool set_month(int month);  // 13 is January of the next year, 0 December of the one before
  bool set_day(int day);
  bool set_hour(int hour);
  bool set_minute(int minute);
  bool set_second(int second);

  // Clock and time zone.
  static date_time now_utc();
  static int64_t local_offset();  // the offset in force now, in ticks
  // The offset in force at the UTC moment given in ticks (daylight saving included).
  static int64_t local_offset_at(int64_t utc_ticks);
  // Re-bases to the local wall clock, with the offset in force at that moment.
  void to_local();

  // ISO 8601. Failure gives a zero value and flags 0. A text with an offset is converted to
  // UTC; the result always has offset 0.
  static date_time parse_iso(chars text, unsigned& flags);
  // The same for wide text, trimmed of white space at both ends.
  static date_time parse_iso_w(wchars text, unsigned& flags);
  // With ISO_TIME_ZONE the value is written as local time with its offset.
  string to_iso(unsigned flags) const;

  // Locale formatting of the ticks taken as a FILETIME, with Windows pictures, in the named
  // locale (empty: the user's); empty on failure.
  ustring format_date_picture(wchars picture, wchars locale = wchars()) const;
  ustring format_time_picture(wchars picture, wchars locale = wchars()) const;
  // Short or long date, time, or both (what: 1 date, 2 time, 3 both).
  ustring format_locale(bool long_style, int what, wchars locale = wchars()) const;
};

// "local", "utc"/"UTC" or [+|-]hours:minutes; anything else gives 0. The offset in ticks.
int64_t parse_time_zone(chars text);

}  // namespace tool
