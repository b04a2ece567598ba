// The digits of a number text ("-1234.5678") laid out as Windows formats them: rounded to the
// wanted fraction digits (half away from zero), grouped, with the chosen separators.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace winapi {

struct number_layout {
  UINT digits = 2;
  bool leading_zero = true;
  // Group sizes as decimal digits, from the decimal point leftwards: 3 repeats groups of 3,
  // 32 is 3 then 2 repeated, 30 is one group of 3 and no more (the forms of "3;0", "3;2;0", "3").
  UINT grouping = 3;
  std::u16string_view decimal = u".";
  std::u16string_view thousand = u",";
};

// The formatted magnitude and whether the number is below zero (a value that rounds to zero is
// not); false when the text is not an optional '-', digits and an optional '.' with digits.
bool format_magnitude(std::u16string_view value, const number_layout& layout, std::u16string& magnitude,
                      bool& negative);

// Reads a Windows grouping text ("3;2;0") into the numeric form of `number_layout::grouping`.
UINT grouping_number(std::u16string_view text);

}  // namespace winapi
