// The character tests of the markup readers: markup white space, the characters of entity and
// reference names, and membership in a small ASCII set.
#pragma once

#include <cstring>

#include "tool/unicode/uchar_class.h"

namespace html::markup_chars {

inline bool is_space(char16_t c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }
inline bool is_one_of(char16_t c, const char* set) { return c < 0x80 && c != 0 && std::strchr(set, char(c)) != nullptr; }
// Letters, digits and "-", ".", ":", "_" (references also take "#").
inline bool is_entity_name(char16_t c) { return tool::is_alnum(c) || is_one_of(c, "-.:_"); }

}  // namespace html::markup_chars
