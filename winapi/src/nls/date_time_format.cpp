// GetDateFormatW and GetTimeFormatW: the locale's default pictures or the caller's, over the
// given moment or the current local time.
#include "base/last_error.h"
#include "base/wide_buffer.h"
#include "kernel/calendar.h"
#include "nls/locale_data.h"
#include "nls/locales.h"
#include "nls/picture_format.h"
#include "sysinfoapi.h"
#include "winerror.h"
#include "winnls.h"

namespace {

// Both functions take the same path: they check the flags, resolve the locale, validate the
// moment, choose a picture and return what copy_counted gives for the formatted text. Every
// refusal returns 0 before the output buffer is touched.
constexpr DWORD locale_modifiers = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;

// The time fields and the day of the week are not looked at, so a date with hour 99 passes.
bool valid_date(const SYSTEMTIME& d) {
  return d.wYear >= 1 && d.wYear <= 30827 && d.wDay >= 1 && d.wDay <= winapi::days_in_month(d.wYear, d.wMonth);
}

// The date fields are not looked at, so a time with a zeroed date passes. A leap second, 60, is
// refused.
bool valid_time(const SYSTEMTIME& t) {
  return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Returns a copy, so that checking and formatting use one reading of the clock.
SYSTEMTIME moment_or_now(const SYSTEMTIME* given) {
  SYSTEMTIME now;
  if (given) return *given;
  GetLocalTime(&now);
  return now;
}

}  // namespace

int GetDateFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR text, int text_length) {
  constexpr DWORD styles = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH;
  DWORD style = flags & styles;
  // The last test is nonzero when more than one style bit is set: styles 1 and 2 give 3 & 2 = 2
  // and are refused, while 2 & 1 = 0 passes. A caller's own picture excludes any style.
  if ((flags & ~(styles | locale_modifiers)) || (format && style) || (style & (style - 1)))
    return winapi::fail(ERROR_INVALID_FLAGS, 0);
  winapi::locale_ref locale;
  if (!winapi::resolve_locale(lcid, locale)) return 0;
  SYSTEMTIME moment = moment_or_now(date);
  if (!valid_date(moment)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  auto data = winapi::locale_data_for(locale.icu);
  // Only a view of the caller's text or of a string in data, which must therefore live until the
  // formatting is done. No style means the short date.
  std::u16string_view picture = format                     ? std::u16string_view(format)
                                : style == DATE_LONGDATE   ? std::u16string_view(data->long_date)
                                : style == DATE_YEARMONTH  ? std::u16string_view(data->year_month)
                                                           : std::u16string_view(data->short_date);
  return winapi::copy_counted(winapi::format_date_picture(*data, picture, moment), text, text_length);
}

int GetTimeFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR text, int text_length) {
  constexpr DWORD options = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;
  // Unlike the date styles, these options may be combined with each other and with a caller's
  // picture; format_time_picture receives them.
  if (flags & ~(options | locale_modifiers)) return winapi::fail(ERROR_INVALID_FLAGS, 0);
  winapi::locale_ref locale;
  if (!winapi::resolve_locale(lcid, locale)) return 0;
  SYSTEMTIME moment = moment_or_now(time);
  if (!valid_time(moment)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  auto data = winapi::locale_data_for(locale.icu);
  std::u16string_view picture = format ? std::u16string_view(format) : std::u16string_view(data->time_format);
  return winapi::copy_counted(winapi::format_time_picture(*data, picture, moment, flags), text, text_length);
}
