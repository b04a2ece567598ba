// What the calendar's views and the month tables for scripts build their markup with: a UTF-8
// byte buffer, text escaped into it, and the first day of the week a calendar shows.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace html {
class element;
}

namespace html::behavior {

using markup_buffer = tool::array<uint8_t>;

// Appends the text as UTF-8 with the five markup characters written as entities; a surrogate
// pair is one character, a lone surrogate U+FFFD.
markup_buffer& append_escaped_utf8(markup_buffer& out, const char16_t* text);
// Appends text as it is (markup already).
markup_buffer& append_markup(markup_buffer& out, tool::chars text);
// A zero after the text, outside its length; the text.
tool::bytes terminate_bytes(markup_buffer& out);

// 0 (Monday) to 6 (Sunday): the "firstdayofweek" setting (1 Monday to 7 Sunday) of the
// calendar's element, or of the date input whose drop-down holds it; else the locale's.
int first_day_of_week(element* e);

}  // namespace html::behavior
