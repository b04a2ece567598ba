// GetLocaleInfoW/Ex: one locale value in Windows' text form, or as a number with
// LOCALE_RETURN_NUMBER for the numeric types.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/last_error.h"
#include "base/wide_buffer.h"
#include "nls/locale_data.h"
#include "nls/locales.h"
#include "winerror.h"
#include "winnls.h"

namespace {

// Digits come out lowest first, so each goes in at the front: 1252 yields 2, 5, 2, 1. The loop
// tests after the first digit, so 0 gives "0" and not an empty text.
std::u16string number_text(UINT value) {
  std::u16string text;
  do text.insert(text.begin(), char16_t(u'0' + value % 10));
  while (value /= 10);
  return text;
}

// Numeric types: their value, or nothing for a type that is not numeric.
std::optional<UINT> numeric_value(const winapi::locale_ref& locale, const winapi::locale_data& d, LCTYPE type) {
  switch (type) {
    // The low word is the language id without the sort order: 0x0409, or 1033. Only requests with
    // LOCALE_RETURN_NUMBER see it in this form.
    case LOCALE_ILANGUAGE: return locale.lcid & 0xFFFF;
    case LOCALE_IDEFAULTCODEPAGE: return d.oem_code_page;
    case LOCALE_IDEFAULTANSICODEPAGE: return d.ansi_code_page;
    case LOCALE_IDIGITS: return d.digits;
    case LOCALE_ILZERO: return d.leading_zero;
    case LOCALE_INEGNUMBER: return d.negative_number;
    case LOCALE_ICURRDIGITS: return d.currency_digits;
    case LOCALE_ICURRENCY: return d.positive_currency;
    case LOCALE_INEGCURR: return d.negative_currency;
    case LOCALE_IDATE: return d.date_order;
    case LOCALE_ILDATE: return d.long_date_order;
    case LOCALE_ITIME: return d.time_24_hour;
    case LOCALE_ITIMEMARKPOSN: return d.time_marker_first;
    case LOCALE_ICALENDARTYPE: return 1;  // Gregorian
    case LOCALE_IFIRSTDAYOFWEEK: return d.first_day_of_week;
    default: return std::nullopt;
  }
}

// Relies on the constants of a series being consecutive: LOCALE_SDAYNAME1 + 2 is names[2],
// Wednesday. The lower bound is tested first because the unsigned subtraction would wrap below it.
template <size_t n>
const std::u16string* in_range(LCTYPE type, LCTYPE first, const std::array<std::u16string, n>& names) {
  return type >= first && type < first + n ? &names[type - first] : nullptr;
}

// The pointer leads into the locale data, so it is valid only while the caller holds that data.
const std::u16string* name_value(const winapi::locale_data& d, LCTYPE type) {
  if (auto* v = in_range(type, LOCALE_SDAYNAME1, d.day_names)) return v;
  if (auto* v = in_range(type, LOCALE_SABBREVDAYNAME1, d.abbreviated_day_names)) return v;
  if (auto* v = in_range(type, LOCALE_SSHORTESTDAYNAME1, d.shortest_day_names)) return v;
  if (auto* v = in_range(type, LOCALE_SMONTHNAME1, d.month_names)) return v;
  if (auto* v = in_range(type, LOCALE_SABBREVMONTHNAME1, d.abbreviated_month_names)) return v;
  return nullptr;
}

std::optional<std::u16string> locale_text_value(const winapi::locale_ref& locale, const winapi::locale_data& d, LCTYPE type) {
  // Must come before the numeric lookup, which would give this type in decimal: Windows wants four
  // hex digits, "0409" and not "1033". The mask keeps the value to four digits, so the copy of hex
  // to hex + 4 is exact.
  if (type == LOCALE_ILANGUAGE) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", unsigned(locale.lcid & 0xFFFF));
    return std::u16string(hex, hex + 4);
  }
  // Every other numeric type also has a text form, its decimal digits, such as "437" for an OEM
  // code page.
  if (auto number = numeric_value(locale, d, type)) return number_text(*number);
  if (const std::u16string* name = name_value(d, type)) return *name;
  switch (type) {
    case LOCALE_SNAME: return locale.name;
    // The invariant locale borrows the data of en_US, whose codes would be "en" and "US", so it is
    // told apart by its LCID.
    case LOCALE_SISO639LANGNAME: return locale.lcid == LOCALE_INVARIANT ? u"iv" : d.language;
    case LOCALE_SISO3166CTRYNAME: return locale.lcid == LOCALE_INVARIANT ? u"IV" : d.country;
    case LOCALE_SENGLISHLANGUAGENAME: return d.english_language;
    case LOCALE_SENGLISHCOUNTRYNAME: return d.english_country;
    case LOCALE_SENGLISHDISPLAYNAME: return d.english_display;
    case LOCALE_SNATIVELANGUAGENAME: return d.native_language;
    case LOCALE_SNATIVECOUNTRYNAME: return d.native_country;
    case LOCALE_SNATIVEDISPLAYNAME:
    case LOCALE_SLOCALIZEDDISPLAYNAME: return d.native_display;
    case LOCALE_SDECIMAL: return d.decimal;
    case LOCALE_STHOUSAND: return d.thousand;
    case LOCALE_SGROUPING: return d.grouping;
    case LOCALE_SNATIVEDIGITS: return u"0123456789";
    case LOCALE_SNEGATIVESIGN: return d.negative_sign;
    case LOCALE_SPOSITIVESIGN: return d.positive_sign;
    case LOCALE_SCURRENCY: return d.currency_symbol;
    case LOCALE_SINTLSYMBOL: return d.international_symbol;
    case LOCALE_SMONDECIMALSEP: return d.money_decimal;
    case LOCALE_SMONTHOUSANDSEP: return d.money_thousand;
    case LOCALE_SMONGROUPING: return d.money_grouping;
    case LOCALE_SDATE: return d.date_separator;
    case LOCALE_STIME: return d.time_separator;
    case LOCALE_SSHORTDATE: return d.short_date;
    case LOCALE_SLONGDATE: return d.long_date;
    case LOCALE_SYEARMONTH: return d.year_month;
    case LOCALE_STIMEFORMAT: return d.time_format;
    case LOCALE_SSHORTTIME: return d.short_time;
    case LOCALE_S1159: return d.am;
    case LOCALE_S2359: return d.pm;
    // The Gregorian calendar has no thirteenth month. An empty text is still a success, while an
    // unknown type gives nothing and makes the call fail.
    case LOCALE_SMONTHNAME13: return u"";
    default: return std::nullopt;
  }
}

int locale_info(const winapi::locale_ref& locale, LCTYPE type, LPWSTR data, int data_length) {
  // The modifier bits are removed so that the rest compares equal to the plain type constants.
  // LOCALE_RETURN_NUMBER alone changes the result; the other two are accepted without effect.
  constexpr LCTYPE modifiers = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER;
  LCTYPE base = type & ~modifiers;
  // Holding this pointer keeps the data alive while values are read from it.
  auto values = winapi::locale_data_for(locale.icu);
  if (type & LOCALE_RETURN_NUMBER) {
    auto number = numeric_value(locale, *values, base);
    // Asking for a number from a text type, such as LOCALE_SDECIMAL, is an error and not a
    // conversion.
    if (!number) return winapi::fail(ERROR_INVALID_FLAGS, 0);
    // A number takes 4 bytes, which is 2 WCHARs, and lengths are counted in WCHARs.
    constexpr int units = sizeof(DWORD) / sizeof(WCHAR);
    // A length of 0 asks for the needed size, so it is answered before the pointer is checked and
    // may come with a null buffer.
    if (data_length == 0) return units;
    if (!data || data_length < units) return winapi::fail(ERROR_INSUFFICIENT_BUFFER, 0);
    DWORD value = *number;
    // Copied as bytes because a WCHAR buffer need not be aligned for a DWORD.
    std::memcpy(data, &value, sizeof value);
    return units;
  }
  auto text = locale_text_value(locale, *values, base);
  if (!text) return winapi::fail(ERROR_INVALID_FLAGS, 0);
  return winapi::copy_counted(*text, data, data_length);
}

}  // namespace

int GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR data, int data_length) {
  winapi::locale_ref locale;
  // A negative length is refused before the locale is looked up; 0 passes, as it asks for the
  // size.
  if (data_length < 0 || !winapi::resolve_locale(lcid, locale)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  return locale_info(locale, type, data, data_length);
}

// A null name means the user's default locale and an empty one the invariant locale;
// resolve_locale_name makes that distinction, and from there both entry points share one path.
int GetLocaleInfoEx(LPCWSTR locale_name, LCTYPE type, LPWSTR data, int data_length) {
  winapi::locale_ref locale;
  if (data_length < 0 || !winapi::resolve_locale_name(locale_name, locale)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  return locale_info(locale, type, data, data_length);
}
