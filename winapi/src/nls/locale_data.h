// Everything the national-language functions read about one locale, in Windows' own forms
// (pictures such as "dddd, MMMM d, yyyy", grouping such as "3;0", order codes), built once
// per locale from ICU's data and then shared read-only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "windef.h"

namespace winapi {

struct locale_data {
  // Identity and names.
  std::u16string language, country;  // ISO 639 and ISO 3166 codes
  std::u16string english_language, english_country, english_display;
  std::u16string native_language, native_country, native_display;
  UINT ansi_code_page = 1252, oem_code_page = 850;

  // Numbers.
  std::u16string decimal = u".", thousand = u",", grouping = u"3;0";
  std::u16string negative_sign = u"-", positive_sign;
  UINT digits = 2, leading_zero = 1, negative_number = 1;

  // Currency.
  std::u16string currency_symbol = u"$", international_symbol = u"USD";
  std::u16string money_decimal = u".", money_thousand = u",", money_grouping = u"3;0";
  UINT currency_digits = 2, positive_currency = 0, negative_currency = 1;

  // Dates and times.
  std::u16string short_date, long_date, year_month, time_format, short_time;
  std::u16string date_separator = u"/", time_separator = u":";
  std::u16string am = u"AM", pm = u"PM", era = u"AD";
  UINT date_order = 0, long_date_order = 0, time_24_hour = 0, time_marker_first = 0;
  UINT first_day_of_week = 6;  // 0 Monday ... 6 Sunday
  // Days start with Monday; months are January to December.
  std::array<std::u16string, 7> day_names, abbreviated_day_names, shortest_day_names;
  std::array<std::u16string, 12> month_names, abbreviated_month_names;
  // The forms used next to a day number ("d MMMM") in languages that inflect month names.
  std::array<std::u16string, 12> genitive_month_names, abbreviated_genitive_month_names;
};

// The data of an ICU locale id, built on first use.
std::shared_ptr<const locale_data> locale_data_for(const std::string& icu_locale);

}  // namespace winapi
