// UTF-16 code points and character positions.
#include "tool/unicode/utf16.h"

namespace tool {

namespace {

// A surrogate pair starts at i; lone surrogates count as characters of their own.
bool pair_at(wchars text, size_t i) {
  return i + 1 < text.length && is_high_surrogate(text[i]) && is_low_surrogate(text[i + 1]);
}

}  // namespace

char32_t utf16_next(wchars& s) {
  if (s.empty()) return 0;
  char16_t unit = s[0];
  s.prune(1);
  if (!is_high_surrogate(unit)) return unit;
  if (s.empty()) return 0;
  // A high surrogate not followed by a low one stands alone; the next unit is left for later.
  if (!is_low_surrogate(s[0])) return unit;
  char32_t c = (char32_t(unit) - 0xD800) * 0x400 + (char32_t(s[0]) - 0xDC00) + 0x10000;
  s.prune(1);
  return c;
}

int utf16_encode(char32_t c, char16_t out[2]) {
  if (c < 0x10000) {
    out[0] = char16_t(c);
    return 1;
  }
  if (c > 0x10FFFF) return 0;
  c -= 0x10000;
  out[0] = char16_t(0xD800 + (c >> 10));
  out[1] = char16_t(0xDC00 + (c & 0x3FF));
  return 2;
}

bool advance_chars(wchars text, int64_t count, size_t& position) {
  if (position > text.length) position = text.length;
  for (; count > 0; --count) {
    if (position >= text.length) return false;
    position += pair_at(text, position) ? 2 : 1;
  }
  for (; count < 0; ++count) {
    if (position == 0) return false;
    --position;
    if (position > 0 && pair_at(text, position - 1)) --position;
  }
  return true;
}

}  // namespace tool
