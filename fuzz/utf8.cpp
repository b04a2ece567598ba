// Fuzzes UTF-8 decoding (strict and lenient), walking the UTF-16 it produces, and the system's
// code-page conversion of the same bytes.
#include <winnls.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tool/containers/array.h"
#include "tool/unicode/utf16.h"
#include "tool/unicode/utf8.h"

using namespace tool;

// Sizes the conversion, then converts into exactly that room.
static void convert_code_page(UINT code_page, DWORD flags, const uint8_t* data, size_t size) {
  if (size == 0 || size > INT_MAX) return;
  const char* source = reinterpret_cast<const char*>(data);
  int needed = MultiByteToWideChar(code_page, flags, source, int(size), nullptr, 0);
  if (needed < 0 || size_t(needed) > size) abort();
  if (needed == 0) return;
  array<char16_t> out(size_t(needed) + 1);
  out[size_t(needed)] = 0x5A5A;
  if (MultiByteToWideChar(code_page, flags, source, int(size), out.begin(), needed) != needed) abort();
  if (out[size_t(needed)] != 0x5A5A) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bytes in(data, size);

  for (bytes s = in; !s.empty();) {
    size_t before = s.length;
    char32_t c = utf8_next(s);
    if (s.length >= before || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) abort();
  }

  array<char16_t> lenient, strict;
  bool clean = utf8_decode_append(in, lenient);
  bool strict_clean = utf8_decode_append(in, strict, true);
  // At most one unit per byte; strict decoding stops on a prefix of the lenient output.
  if (lenient.length() > size || clean != strict_clean || strict.length() > lenient.length()) abort();
  // A fault never swallows an ASCII byte, and only ASCII bytes give ASCII characters (an
  // overlong form is a fault); no surrogate stands alone.
  size_t ascii_in = 0, ascii_out = 0;
  for (size_t i = 0; i < size; ++i) ascii_in += data[i] < 0x80;
  for (char16_t u : lenient) ascii_out += u < 0x80;
  if (ascii_out != ascii_in) abort();
  for (size_t i = 0; i < lenient.length(); ++i) {
    bool high = lenient[i] >= 0xD800 && lenient[i] <= 0xDBFF, low = lenient[i] >= 0xDC00 && lenient[i] <= 0xDFFF;
    bool low_next = i + 1 < lenient.length() && lenient[i + 1] >= 0xDC00 && lenient[i + 1] <= 0xDFFF;
    if ((high && !low_next) || (low && (i == 0 || lenient[i - 1] < 0xD800 || lenient[i - 1] > 0xDBFF))) abort();
  }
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

  convert_code_page(CP_ACP, 0, data, size);
  convert_code_page(CP_UTF8, MB_ERR_INVALID_CHARS, data, size);
  convert_code_page(1252, 0, data, size);
  return 0;
}
