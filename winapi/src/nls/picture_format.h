// Formatting a date or a time with a Windows picture ("dddd, MMMM d, yyyy", "h:mm:ss tt").
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace winapi {

struct locale_data;

// Date pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, g gg; text in single quotes and any
// other character is copied. Month names take their genitive form next to a day number.
std::u16string format_date_picture(const locale_data& locale, std::u16string_view picture, const SYSTEMTIME& date);

// Time pictures: h hh H HH m mm s ss t tt, with the TIME_* flags leaving fields out (and the
// separator before each) or forcing the 24-hour clock.
std::u16string format_time_picture(const locale_data& locale, std::u16string_view picture, const SYSTEMTIME& time,
                                   DWORD flags);

}  // namespace winapi
