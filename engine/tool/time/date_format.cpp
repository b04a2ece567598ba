// Locale formatting of dates and times through the system (GetDateFormatW, GetTimeFormatW,
// GetLocaleInfoW).
#include "tool/time/date_format.h"

#include <timezoneapi.h>
#include <winnls.h>

#include "tool/time/date_time.h"
#include "tool/os/locale.h"
#include "tool/text/string.h"

namespace tool {

namespace {

// Capacities in characters, each counting the terminating zero, so 64 leaves room for 63. They are
// handed to format_with, whose local array has style_buffer elements, so none of the others may
// grow past this one.
constexpr size_t style_buffer = 256;
constexpr size_t date_picture_buffer = 64;
constexpr size_t time_picture_buffer = 63;
constexpr size_t both_buffer = 64;

bool is(wchars style, const char16_t* name) { return style == wchars(name); }

// Goes through to_parts, so it fills the fields for moments before 1601 too, where
// system_time_of_file_time gives up. The offset is ignored: the wall-clock reading in ticks is
// what gets formatted.
SYSTEMTIME system_time_of(const date_time& t) {
  date_time::parts p = t.to_parts();
  SYSTEMTIME st;
  st.wYear = WORD(p.year);
  st.wMonth = WORD(p.month);
  // Monday 0 becomes 1 and Sunday 6 becomes (6 + 1) % 7 = 0.
  st.wDayOfWeek = WORD((p.day_of_week + 1) % 7);  // the system counts from Sunday
  st.wDay = WORD(p.day);
  st.wHour = WORD(p.hour);
  st.wMinute = WORD(p.minute);
  st.wSecond = WORD(p.second);
  st.wMilliseconds = WORD(p.millisecond);
  // A year the system cannot hold gives a date it refuses rather than another year.
  if (p.year < 1601 || p.year > 30827) st.wMonth = 0;
  return st;
}

// The ticks taken as a FILETIME; false before 1601.
bool system_time_of_file_time(int64_t ticks, SYSTEMTIME& st) {
  FILETIME f;
  f.dwLowDateTime = DWORD(uint64_t(ticks));
  f.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
  // The sign is tested first because the casts above turn a negative count into a huge unsigned
  // one. On false st may be unset, so callers return before reading it.
  return ticks >= 0 && FileTimeToSystemTime(&f, &st);
}

using format_function = int (*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// Formats into at most `capacity` characters (with the terminating zero); empty on failure.
ustring format_with(format_function f, LCID lcid, DWORD flags, const SYSTEMTIME& st, const char16_t* pic,
               size_t capacity) {
  char16_t buffer[style_buffer];
  // Capacity must be at least 1: given 0, the system only reports the size it needs and writes
  // nothing, yet n would be positive.
  int n = f(lcid, flags, &st, pic, buffer, int(capacity));
  // The count returned includes the terminating zero, hence n - 1; 0 means failure, a text too
  // long for capacity among the causes.
  return n > 0 ? ustring(buffer, size_t(n - 1)) : ustring();
}

// Reads the leading digits of a locale setting that the system gives as text; an empty or
// non-numeric text gives 0.
int locale_number(wchars locale, LCTYPE type) {
  ustring text = locale_info(locale_name_to_lcid(locale), type);
  int n = 0;
  for (char16_t c : text.to_slice()) {
    if (c < u'0' || c > u'9') break;
    n = n * 10 + (c - u'0');
    // Stopping here keeps the next n * 10 well inside an int, however long the text.
    if (n > 1'000'000) break;
  }
  return n;
}

// The user's locale for an empty name, without a lookup.
LCID lcid_of(wchars locale) { return locale.empty() ? LCID(LOCALE_USER_DEFAULT) : LCID(locale_name_to_lcid(locale)); }

// Cuts the text to 11 characters so that the terminating zero always fits.
void copy_marker(const ustring& text, char16_t (&out)[12]) {
  size_t n = text.length() < 11 ? text.length() : 11;
  for (size_t i = 0; i < n; ++i) out[i] = text[i];
  out[n] = 0;
}

}  // namespace

ustring locale_format_date(wchars locale, const date_time& t, wchars style) {
  SYSTEMTIME st = system_time_of(t);
  LCID lcid = locale_name_to_lcid(locale);
  if (is(style, u"long") || is(style, u"full"))
    return format_with(GetDateFormatW, lcid, DATE_LONGDATE, st, nullptr, style_buffer);
  if (style.empty() || is(style, u"short") || is(style, u"medium"))
    return format_with(GetDateFormatW, lcid, DATE_SHORTDATE, st, nullptr, style_buffer);
  // The system wants a zero-terminated picture, so the slice is copied; the temporary lives until
  // the call returns. Flags stay 0 because DATE_SHORTDATE and DATE_LONGDATE are refused together
  // with a picture.
  return format_with(GetDateFormatW, lcid, 0, st, ustring(style).c_str(), style_buffer);
}

ustring locale_format_time(wchars locale, const date_time& t, wchars style) {
  SYSTEMTIME st = system_time_of(t);
  LCID lcid = locale_name_to_lcid(locale);
  if (style.empty() || is(style, u"short"))
    return format_with(GetTimeFormatW, lcid, TIME_NOSECONDS, st, nullptr, style_buffer);
  // A medium time has its seconds, as the standard styles have it; as a picture it would be
  // nonsense.
  if (is(style, u"long") || is(style, u"medium")) return format_with(GetTimeFormatW, lcid, 0, st, nullptr, style_buffer);
  return format_with(GetTimeFormatW, lcid, 0, st, ustring(style).c_str(), style_buffer);
}

ustring date_time::format_date_picture(wchars pic, wchars locale) const {
  SYSTEMTIME st;
  if (!system_time_of_file_time(ticks, st)) return ustring();
  return format_with(GetDateFormatW, lcid_of(locale), 0, st, ustring(pic).c_str(), date_picture_buffer);
}

ustring date_time::format_time_picture(wchars pic, wchars locale) const {
  SYSTEMTIME st;
  if (!system_time_of_file_time(ticks, st)) return ustring();
  return format_with(GetTimeFormatW, lcid_of(locale), 0, st, ustring(pic).c_str(), time_picture_buffer);
}

// Date and time share one budget of both_buffer characters, terminating zero included.
ustring date_time::format_locale(bool long_style, int what, wchars locale) const {
  SYSTEMTIME st;
  if (!system_time_of_file_time(ticks, st)) return ustring();
  LCID lcid = lcid_of(locale);
  ustring text;
  if (what & 1) text = format_with(GetDateFormatW, lcid, long_style ? DATE_LONGDATE : DATE_SHORTDATE, st,
                              nullptr, both_buffer);
  if (what & 2) {
    if (what & 1) text.append(u' ');
    // A date of 8 characters and the space leave 64 - 9 = 55 for the time. The comparison keeps
    // the unsigned subtraction from wrapping when a 63-character date and the space fill all 64.
    size_t room = both_buffer > text.length() ? both_buffer - text.length() : 0;
    // Room for 1 would hold only the terminating zero, and 0 must not reach format_with.
    if (room > 1)
      text.append(format_with(GetTimeFormatW, lcid, long_style ? 0 : TIME_NOSECONDS, st, nullptr, room));
  }
  return text;
}

// The setting counts from 0 for Monday, as date_time does; the remainder keeps the result within 0
// to 6.
int locale_first_day_of_week(wchars locale) { return locale_number(locale, LOCALE_IFIRSTDAYOFWEEK) % 7; }

ustring locale_day_name(wchars locale, int day, int max_length) {
  if (day < 0 || day > 6) return ustring();
  // The seven day-name constants are consecutive and start at Monday, so day can be added
  // directly.
  ustring name = locale_info(locale_name_to_lcid(locale), LOCALE_SABBREVDAYNAME1 + LCTYPE(day));
  // A negative max_length counts as 0 and gives an empty name.
  size_t limit = max_length < 0 ? 0 : max_length > 63 ? 63 : size_t(max_length);
  if (name.length() > limit) name.set_length(limit);
  return name;
}

date_order locale_date_order(wchars locale) {
  date_order order;
  order.order = locale_number(locale, LOCALE_IDATE);
  ustring separator = locale_info(locale_name_to_lcid(locale), LOCALE_SDATE);
  // Right-to-left locales put a direction mark before the separator, which shows nothing.
  for (char16_t c : separator.to_slice())
    if (c != 0x200E && c != 0x200F && c != 0x061C) {
      // Only the first visible character is kept, so a separator of ". " gives '.'; with none
      // found the field stays 0.
      order.separator = c;
      break;
    }
  return order;
}

time_format locale_time_format(wchars locale) {
  LCID lcid = locale_name_to_lcid(locale);
  time_format f;
  // The setting is "1" for a 24-hour clock; an unreadable one gives 0 and so the 12-hour clock.
  f.hours_24 = locale_number(locale, LOCALE_ITIME) == 1;
  f.marker_position = locale_number(locale, LOCALE_ITIMEMARKPOSN);
  copy_marker(locale_info(lcid, LOCALE_S1159), f.am);
  copy_marker(locale_info(lcid, LOCALE_S2359), f.pm);
  return f;
}

}  // namespace tool
