// The script of each unit of text, for DirectWrite's and Uniscribe's itemizing alike: each
// character's script from ICU; characters of no script of their own (Common, Inherited) join
// the script before them, those at the start the first script after them. Control characters
// and line and paragraph separators show nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace winapi::text {

// A unit's word: the script identifier (script_table.h) in the low half, and this bit when the
// character shows nothing.
inline constexpr uint32_t shows_nothing_bit = 1u << 16;

// Text of ASCII characters that all show is one run: of the script of its letters (they have
// one), or of none without letters. Nullopt for other text.
std::optional<uint16_t> ascii_run_script(const char16_t* text, uint32_t units);

// The word of every unit into words (sized to the text).
void unit_scripts(const char16_t* text, uint32_t units, std::vector<uint32_t>& words);

}  // namespace winapi::text
