// The decoders that turn markup bytes into code points: UTF-8, UTF-16 little-endian, and the
// single-byte and multi-byte Windows code pages, one code point per step. Code page numbers are
// Windows', except 0 (the system ANSI code page, also "not decided yet") and 65002, the
// engine's own number for UTF-16 little-endian.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/slice.h"

namespace html {

constexpr int32_t code_page_utf8 = 65001;
constexpr int32_t code_page_utf16le = 65002;

// The code point of each byte that converts on its own (a code page's single-byte characters),
// made once per code page and shared.
class byte_conversions : public tool::resource {
public:
  static constexpr char32_t none = 0xFFFFFFFF;
  explicit byte_conversions(int32_t code_page);
  int32_t code_page;
  char32_t of[256];
};

struct markup_decoder {
  enum kind_t : uint8_t { utf8, utf16le, single_byte, multi_byte };

  kind_t kind = multi_byte;
  int32_t code_page = 0;
  // Multi-byte only: the longest character, and whether the code page is UTF-8 itself (then
  // decoded here, with the system's strictness, instead of asking the system per character).
  int32_t max_char_size = 1;
  bool strict_utf8 = false;
  tool::handle<byte_conversions> singles;

  // Removes one character from the front of the bytes; 0 at the end.
  char32_t next(tool::bytes& cursor) const;
};

// The decoder of a code page: UTF-8 for 65001, UTF-16LE for 65002, single-byte when the system
// reports characters of one byte for it, multi-byte otherwise (also when it reports nothing).
markup_decoder decoder_for_code_page(int32_t code_page);

// The steps themselves, for the stream's fast path and for tests.
// One UTF-16 little-endian code point: a high surrogate pairs only with a low one; a lone
// surrogate gives U+FFFD; a lone trailing byte is dropped.
char32_t decode_utf16le_step(tool::bytes& cursor);
// One code point of a multi-byte code page: the shortest prefix (1 to max_char_size bytes)
// that the system converts without fault gives it; when none does, one byte as it is.
char32_t decode_multi_byte_step(int32_t code_page, int32_t max_char_size, tool::bytes& cursor);
// The same for a code page that is UTF-8: a well-formed sequence (no overlong form, surrogate
// or value past U+10FFFF), else one byte as it is.
char32_t decode_strict_utf8_step(tool::bytes& cursor);

}  // namespace html
