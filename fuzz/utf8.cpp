// Fuzzes UTF-8 decoding (strict and lenient) and walking the UTF-16 it produces.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tool/array.h"
#include "tool/unicode/utf16.h"
#include "tool/unicode/utf8.h"

using namespace tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bytes in(data, size);

  for (bytes s = in; !s.empty();) {
    size_t before = s.length;
    char32_t c = utf8_next(s);
    if (s.length >= before || c > 0x1FFFFF) abort();
  }

  array<char16_t> lenient, strict;
  bool clean = utf8_decode_append(in, lenient);
  bool strict_clean = utf8_decode_append(in, strict, true);
  // At most one unit per byte, plus one for a four-byte sequence cut by the end; strict
  // decoding stops on a prefix of the lenient output.
  if (lenient.length() > size + 1 || clean != strict_clean || strict.length() > lenient.length()) abort();
  if (strict.length() && std::memcmp(strict.begin(), lenient.begin(), strict.length() * sizeof(char16_t)) != 0) abort();

  wchars text = lenient.to_slice();
  size_t chars = 0;
  for (wchars s = text; !s.empty(); ++chars) {
    size_t before = s.length;
    char32_t c = utf16_next(s);
    if (s.length >= before || c > 0x10FFFF) abort();
  }
  size_t pos = 0;
  if (!advance_chars(text, int64_t(chars), pos) || pos != text.length) abort();
  if (!advance_chars(text, -int64_t(chars), pos) || pos != 0) abort();

  array<uint8_t> encoded;
  for (wchars s = text; !s.empty();) utf8_append(utf16_next(s), encoded);
  return 0;
}
