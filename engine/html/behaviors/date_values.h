// The two small records the calendar, the date input and the time input keep their values in: a
// calendar date and a time of day, each with the offset of the zone it is read in.
#pragma once

#include <cstdint>

#include "tool/text/string.h"
#include "tool/time/date_time.h"

namespace html::behavior {

struct calendar_date {
  int32_t year = 0;  // 0: not set
  int32_t month = 0;
  int32_t day = 0;
  int64_t zone_offset = 0;  // ticks, positive east of UTC

  // "today", "now" or year-month[-day] numbers ("%d-%d-%d": white space and a sign before each
  // number, anything after the last). Year and month alone name a whole month (day 0). A failed
  // parse keeps the fields read before it failed; a number beyond 32 bits fails it.
  bool parse(const char* text);
  bool parse(const char16_t* text);  // read in the ANSI code page
  void set_today();                  // today in the record's zone

  bool is_complete() const { return year != 0 && month != 0 && day != 0; }
  // Complete, within the instant's years, and a day the month has.
  bool is_valid() const;
  // 00:00 of the date in the record's zone, as UTC; an empty instant when it cannot be built.
  tool::date_time to_date_time() const;
  // The month's full name in the locale (empty: the user's); empty when it cannot be formatted.
  tool::ustring month_name(tool::wchars locale) const;
};

struct clock_time {
  int32_t hour = 0;  // as read: no range test
  int32_t minute = 0;
  int32_t second = 0;
  int64_t zone_offset = 0;

  // "now" or hours:minutes[:seconds]; an empty or unreadable text reads the current time and
  // gives false.
  bool parse(const char16_t* text);
  void set_now();  // the current time in the record's zone
};

}  // namespace html::behavior
