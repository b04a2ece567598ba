// ASCII lower-casing, zero-terminating a character buffer in its spare room, and UTF-8 output
// (with an optional byte-order mark) that turns lone surrogates into U+FFFD.
#include "tool/text/text_ops.h"

#include "tool/containers/array.h"
#include "tool/unicode/utf16.h"
#include "tool/unicode/utf8.h"

namespace tool {

string to_lower(string s) {
  if (s.is_empty()) return s;
  for (char& c : s.target())
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

wchars buffer_as_slice(array<char16_t>& buffer) {
  size_t n = buffer.length();
  if (!buffer.reserve(n + 1)) return buffer.to_slice();
  buffer.data()[n] = 0;  // spare capacity: outside the items, so the length stays n
  return buffer.to_slice();
}

void append_utf8(wchars text, array<uint8_t>& out) {
  // Encoded a block at a time, ASCII without decoding: one append per block, not per character.
  uint8_t block[512];
  size_t n = 0;
  while (!text.empty()) {
    if (n > sizeof block - 4) {
      out.append(block, n);
      n = 0;
    }
    char16_t first = text[0];
    if (first < 0x80) {
      block[n++] = uint8_t(first);
      text.prune(1);
      continue;
    }
    char32_t c = utf16_next(text);
    // Lone surrogates, and a high surrogate ending the text (which reads as 0).
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    n += utf8_encode(c, block + n);
  }
  if (n) out.append(block, n);
}

string to_utf8_bom(wchars text, bool mark) {
  array<uint8_t> out;
  out.reserve(text.length * 3 + 3);
  if (mark) out.append(reinterpret_cast<const uint8_t*>("\xEF\xBB\xBF"), 3);
  append_utf8(text, out);
  return string(chars(reinterpret_cast<const char*>(out.data()), out.length()));
}

}  // namespace tool
