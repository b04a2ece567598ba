// Dates and times in the words and order of a locale (an empty locale name is the user's).
#pragma once

#include "tool/text/slice.h"

namespace tool {

struct date_time;
template <class C, class OC>
class string_t;
using ustring = string_t<char16_t, char>;

// Style "long" or "full" gives the long date; "short", "medium" or empty the short date; any
// other text is a picture ("dddd d MMMM yyyy"). Empty on failure.
ustring locale_format_date(wchars locale, const date_time& t, wchars style);
// Style "short" or empty leaves out the seconds, "long" shows them; any other text is a picture.
ustring locale_format_time(wchars locale, const date_time& t, wchars style);

// 0 (Monday) to 6 (Sunday).
int locale_first_day_of_week(wchars locale);
// The abbreviated name of day 0 (Monday) to 6 (Sunday), cut to at most max_length (0 to 63).
ustring locale_day_name(wchars locale, int day, int max_length);

struct date_order {
  int order = 0;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  char16_t separator = 0;
};
date_order locale_date_order(wchars locale);

struct time_format {
  bool hours_24 = false;
  int marker_position = 0;  // 0 after the time, 1 before
  char16_t am[12] = {};     // at most 11 characters each
  char16_t pm[12] = {};
};
time_format locale_time_format(wchars locale);

}  // namespace tool
