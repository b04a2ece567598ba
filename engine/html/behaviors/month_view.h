// The markup of one month as a table, for scripts that build their own calendars: a grid of
// day cells like the calendar's day view with its own class names, an optional caption and
// weekday row, and classes and content per day from the caller.
#pragma once

#include <cstdint>
#include <functional>

#include "tool/text/string.h"

namespace html {
class document;
}

namespace html::behavior {

// Gives (day, month 1 to 12, year) of a cell its text; false when the caller failed, which ends
// the month view there.
using month_view_day_text = std::function<bool(int32_t day, int32_t month, int32_t year, tool::string& out)>;

struct month_view_options {
  static constexpr int32_t unset = INT32_MIN;
  // Counts as 0 in a date given for today.
  static constexpr int32_t zero = INT32_MIN + 1;
  static constexpr int32_t unset_flag = 255;

  int32_t year = 0;
  int32_t month = 1;
  int32_t today_year = unset, today_month = unset, today_day = unset;
  int32_t first_day_of_week = unset;  // 0 Monday to 6 Sunday
  int32_t day_name_length = unset;    // 1 to 63 cuts the weekday names, else they are cut to 2
  tool::ustring locale;               // empty: the document's language
  int32_t show_week_days = unset_flag, show_month = unset_flag, show_year = unset_flag;  // 1 shows
  month_view_day_text day_class;    // class names, a dot put before them
  month_view_day_text day_content;  // the cell's inner markup in place of the day number
};

// Writes the month's markup as UTF-8 into out; false when a callback failed, and then out
// holds what was written before it.
bool build_month_view(tool::string& out, document* d, const month_view_options& options);

}  // namespace html::behavior
