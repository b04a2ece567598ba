// Code points of UTF-16 text as the text analyses read them: a lone surrogate stands for
// itself.
#pragma once

#include <cstdint>

namespace winapi::text {

// The code point that starts at unit i.
inline char32_t code_point_at(const char16_t* text, uint32_t length, uint32_t i) {
  char16_t c = text[i];
  if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  return c;
}

}  // namespace winapi::text
