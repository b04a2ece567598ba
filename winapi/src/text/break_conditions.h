// Line break opportunities for DirectWrite's and Uniscribe's analyses alike, through ICU's
// line break iterator (UAX #14 with the locale's tailoring): the break condition at each
// boundary of the text. Text of ASCII letters, digits, spaces, hyphens and U+0000 alone is
// broken without the iterator.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace winapi::text {

// The conditions, as DirectWrite numbers them.
enum break_condition : uint8_t { neutral = 0, can_break = 1, may_not_break = 2, must_break = 3 };

// Whether the text breaks by its spaces and hyphens alone; the tests turn this off to compare
// the two ways.
bool breaks_by_spaces(std::u16string_view text);
void set_space_breaks(bool on);
// The condition at boundary b of such text.
break_condition space_break_condition(std::u16string_view text, uint32_t b);

// The conditions at the boundaries first..last of the text (inclusive) into conditions[0..],
// by the locale's rules (a language tag; null or another text: the root rules). The start of
// the text never breaks. False when ICU has no iterator.
bool find_break_conditions(std::u16string_view text, const char16_t* locale, uint32_t first, uint32_t last,
                           std::vector<uint8_t>& conditions);

bool is_white_space(char16_t unit);

}  // namespace winapi::text
