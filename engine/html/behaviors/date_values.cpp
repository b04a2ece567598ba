// Date and time texts are read as scanf's "%d-%d-%d" and "%d:%d:%d" would read them, except that
// a number that does not fit 32 bits fails the read instead of being undefined.
#include "html/behaviors/date_values.h"

#include <cstring>
#include <limits>

#include "tool/text/ascii.h"
#include "tool/text/string_convert.h"

namespace html::behavior {

namespace {

// One "%d": white space, an optional sign, at least one digit. False when there is no number
// (nothing is stored) or it overflows (`overflow` is set).
bool scan_decimal(const char*& at, int32_t& out, bool& overflow) {
  const char* p = at;
  while (tool::ascii::is_space(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!tool::ascii::is_digit(*p)) return false;
  int64_t value = 0;
  for (; tool::ascii::is_digit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) {
      overflow = true;
      return false;
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) {
    overflow = true;
    return false;
  }
  out = int32_t(value);
  at = p;
  return true;
}

// Up to three numbers joined by the separator, each stored as soon as it is read; the count
// read, or -1 when a number overflowed.
int scan_separated_numbers(const char* text, char separator, int32_t* const (&fields)[3]) {
  const char* at = text;
  bool overflow = false;
  int count = 0;
  for (; count < 3; ++count) {
    if (count > 0) {
      if (*at != separator) break;
      ++at;
    }
    if (!scan_decimal(at, *fields[count], overflow)) break;
  }
  return overflow ? -1 : count;
}

bool today_parts(int64_t zone_offset, tool::date_time::parts& out) {
  tool::date_time now = tool::date_time::now_utc();
  if (__builtin_add_overflow(now.ticks, zone_offset, &now.ticks)) return false;
  out = now.to_parts();
  return true;
}

}  // namespace

bool calendar_date::parse(const char* text) {
  day = 0;
  if (!text || !*text) return false;
  if (!std::strcmp(text, "today") || !std::strcmp(text, "now")) {
    set_today();
    return true;
  }
  int read = scan_separated_numbers(text, '-', {&year, &month, &day});
  bool month_ok = month >= 1 && month <= 12;
  if (read == 2) return month_ok;
  if (read == 3) return month_ok && is_valid();
  return false;
}

bool calendar_date::parse(const char16_t* text) {
  if (!text) return parse(static_cast<const char*>(nullptr));
  tool::string narrow;
  tool::wide_to_ansi(narrow, tool::wchars(text, std::char_traits<char16_t>::length(text)));
  return parse(narrow.c_str());
}

void calendar_date::set_today() {
  tool::date_time::parts p;
  if (!today_parts(zone_offset, p)) return;
  year = p.year;
  month = p.month;
  day = p.day;
}

bool calendar_date::is_valid() const {
  if (!is_complete() || year < tool::date_time::min_year || year > tool::date_time::max_year) return false;
  tool::date_time::parts p;
  p.year = year;
  p.month = month;
  p.day = day;
  tool::date_time t;
  if (!tool::date_time::from_parts(p, t)) return false;
  tool::date_time::parts back = t.to_parts();
  return back.year == year && back.month == month && back.day == day;
}

tool::date_time calendar_date::to_date_time() const {
  tool::date_time t = tool::date_time::from_fields(year, month, day, 0, 0, 0);
  if (__builtin_sub_overflow(t.ticks, zone_offset, &t.ticks)) return tool::date_time();
  return t;
}

tool::ustring calendar_date::month_name(tool::wchars locale) const {
  tool::date_time::parts p;
  p.year = year;
  p.month = month;
  p.day = 1;
  tool::date_time first;
  // A year the ticks cannot hold would otherwise name the month of the first instant.
  if (!tool::date_time::from_parts(p, first)) return tool::ustring();
  return first.format_date_picture(u"MMMM", locale);
}

bool clock_time::parse(const char16_t* text) {
  tool::string narrow;
  if (text) tool::wide_to_ansi(narrow, tool::wchars(text, std::char_traits<char16_t>::length(text)));
  if (narrow == "now") {
    set_now();
    return true;
  }
  if (!narrow.is_empty()) {
    second = 0;
    int read = scan_separated_numbers(narrow.c_str(), ':', {&hour, &minute, &second});
    if (read == 2 || read == 3) return true;
  }
  set_now();
  return false;
}

void clock_time::set_now() {
  tool::date_time::parts p;
  if (!today_parts(zone_offset, p)) return;
  hour = p.hour;
  minute = p.minute;
  second = p.second;
}

}  // namespace html::behavior
