// Turning ICU's patterns into the Windows forms: date and time pictures, and the codes of
// the negative-number and currency layouts.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace winapi {

// An ICU date/time pattern as a Windows picture ("EEEE, MMMM d, y" -> "dddd, MMMM d, yyyy").
std::u16string windows_picture(std::u16string_view icu_pattern);

// The order of day, month and year in a picture: 0 month-day-year, 1 day-month-year,
// 2 year-month-day.
UINT date_order_of(std::u16string_view picture);
// The literal text after the first date field of a picture ("/" in "M/d/yyyy").
std::u16string date_separator_of(std::u16string_view picture);
std::u16string time_separator_of(std::u16string_view picture);

// The codes of LOCALE_INEGNUMBER, LOCALE_ICURRENCY and LOCALE_INEGCURR from the positive and
// negative parts of an ICU number pattern; `fallback` when the layout has no Windows code.
UINT negative_number_code(std::u16string_view negative_pattern, UINT fallback);
UINT positive_currency_code(std::u16string_view positive_pattern, UINT fallback);
UINT negative_currency_code(std::u16string_view negative_pattern, UINT fallback);

// ICU grouping sizes as a Windows grouping text ("3;0", "3;2;0").
std::u16string grouping_text(int primary, int secondary);

}  // namespace winapi
