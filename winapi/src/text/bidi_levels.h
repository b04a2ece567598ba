// Bidirectional levels of a paragraph, for DirectWrite's and Uniscribe's itemizing alike.
#pragma once

#include <cstdint>
#include <vector>

namespace winapi::text {

// Working memory kept from call to call.
struct bidi_scratch {
  std::vector<uint32_t> code_points;
  std::vector<uint32_t> unit_of_code_point;  // the UTF-16 index each code point starts at
  std::vector<uint32_t> types, brackets;
  std::vector<uint8_t> levels, other_levels;
};

// Below U+0590 no character is right to left, Arabic-numbered or an embedding control: in a
// left-to-right paragraph every level resolves to 0.
bool is_plain_left_to_right(const char16_t* text, uint32_t units);

// Each unit's explicit (embedding) level << 8 | its resolved level into levels (sized to the
// text), the text one paragraph in the given direction; false when FriBidi fails.
bool unit_levels(const char16_t* text, uint32_t units, bool right_to_left, bidi_scratch& scratch,
                 std::vector<uint32_t>& levels);

}  // namespace winapi::text
