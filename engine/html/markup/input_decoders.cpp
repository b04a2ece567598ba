// Markup decoders. The code-page decoders convert through the system, but learn each code
// page's single-byte characters once (256 conversions) so that text of such characters costs no
// conversion per character; code pages that are UTF-8 are decoded here with the strictness the
// system applies.
#include "html/markup/input_decoders.h"

#include <winnls.h>

#include "tool/containers/array.h"
#include "tool/lock.h"
#include "tool/unicode/utf8.h"

namespace html {

namespace {

// Turns markup bytes into code points one at a time, moving the caller's cursor past what each
// step used. decoder_for_code_page picks the decoder kind once, and markup_decoder::next then
// branches on it for every character. Code-page decoders share one 256-entry table per page, kept
// in a static list behind a mutex; in multi-byte pages, bytes without an entry go on to trial
// conversions. Undecodable code-page input comes out as its raw byte value, while unpaired UTF-16
// surrogates give the replacement character.
constexpr char32_t replacement_char = 0xFFFD;

// The one code point of a conversion's units, or none when they hold anything else.
char32_t single_code_point(const char16_t* units, int count) {
  if (count == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return units[0];
  if (count == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
    return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
  return byte_conversions::none;
}

// The code point of exactly these bytes, or none when the system refuses them.
char32_t convert_exactly(int32_t code_page, const uint8_t* bytes, int count) {
  char16_t units[8];
  int n = MultiByteToWideChar(UINT(code_page), MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), count,
                              units, 8);
  return n > 0 ? single_code_point(units, n) : byte_conversions::none;
}

// The shared table of a code page, made on first use.
tool::handle<byte_conversions> conversions_of(int32_t code_page) {
  static tool::mutex lock;
  static tool::array<tool::handle<byte_conversions>> made;
  // Held while a table is built too, so two threads asking for the same page cannot both make one.
  tool::auto_lock guard(lock);
  for (const auto& t : made)
    if (t->code_page == code_page) return t;
  tool::handle<byte_conversions> t(new byte_conversions(code_page));
  made.push(t);
  return t;
}

int32_t effective_code_page(int32_t code_page) {
  if (code_page == CP_ACP) return int32_t(GetACP());
  if (code_page == CP_OEMCP) return int32_t(GetOEMCP());
  return code_page;
}

}  // namespace

byte_conversions::byte_conversions(int32_t cp) : code_page(cp) {
  for (int b = 0; b < 256; ++b) {
    uint8_t byte = uint8_t(b);
    of[b] = convert_exactly(cp, &byte, 1);
  }
}

char32_t decode_utf16le_step(tool::bytes& cursor) {
  if (cursor.length < 2) {
    cursor.prune(cursor.length);
    return 0;
  }
  char32_t unit = char32_t(cursor[0] | cursor[1] << 8);
  cursor.prune(2);
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  // A low surrogate with no high one before it, or a high one at the end of the input, is consumed
  // and replaced.
  if (unit >= 0xDC00 || cursor.length < 2) return replacement_char;
  char32_t low = char32_t(cursor[0] | cursor[1] << 8);
  // The second unit stays in the cursor, as it may be a character of its own.
  if (low < 0xDC00 || low > 0xDFFF) return replacement_char;
  cursor.prune(2);
  // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

char32_t decode_strict_utf8_step(tool::bytes& cursor) {
  if (cursor.empty()) return 0;
  uint8_t b = cursor[0];
  if (b < 0x80) {
    cursor.prune(1);
    return b;
  }
  tool::utf8_lead lead = tool::utf8_lead_of(b);
  // The length test has to come before cursor[1] is read, since a sequence may be cut off at the
  // end.
  bool ok = lead.length != 0 && cursor.length >= lead.length && cursor[1] >= lead.second_low &&
            cursor[1] <= lead.second_high;
  for (size_t i = 2; ok && i < lead.length; ++i) ok = (cursor[i] & 0xC0) == 0x80;
  if (!ok) {
    // Only the first byte is dropped, so decoding resumes at the next one: C3 41 gives U+00C3 and
    // then "A".
    cursor.prune(1);
    return b;
  }
  // For E2 82 AC the mask is 0x0F and c goes from 2 to 0x82 to 0x20AC.
  char32_t c = b & (0x7F >> lead.length);
  for (size_t i = 1; i < lead.length; ++i) c = c << 6 | (cursor[i] & 0x3F);
  cursor.prune(lead.length);
  return c;
}

char32_t decode_multi_byte_step(int32_t code_page, int32_t max_char_size, tool::bytes& cursor) {
  if (cursor.empty()) return 0;
  size_t longest = cursor.length < size_t(max_char_size) ? cursor.length : size_t(max_char_size);
  // Tries one byte, then two and so on; the first prefix that converts to exactly one code point
  // wins.
  for (size_t n = 1; n <= longest; ++n) {
    char32_t c = convert_exactly(code_page, cursor.start, int(n));
    if (c != byte_conversions::none) {
      cursor.prune(n);
      return c;
    }
  }
  uint8_t b = cursor[0];
  cursor.prune(1);
  return b;
}

char32_t markup_decoder::next(tool::bytes& cursor) const {
  switch (kind) {
    case utf8: return tool::utf8_next(cursor);
    case utf16le: return decode_utf16le_step(cursor);
    case single_byte: {
      if (cursor.empty()) return 0;
      uint8_t b = cursor[0];
      cursor.prune(1);
      char32_t c = singles->of[b];
      return c == byte_conversions::none ? b : c;
    }
    case multi_byte:
      if (cursor.empty()) return 0;
      // Has to come before the table is used, because singles is not set for strict UTF-8.
      if (strict_utf8) return decode_strict_utf8_step(cursor);
      if (char32_t c = singles->of[cursor[0]]; c != byte_conversions::none) {
        cursor.prune(1);
        return c;
      }
      return decode_multi_byte_step(code_page, max_char_size, cursor);
  }
  return 0;
}

markup_decoder decoder_for_code_page(int32_t code_page) {
  markup_decoder d;
  d.code_page = code_page;
  if (code_page == code_page_utf8) {
    d.kind = markup_decoder::utf8;
    return d;
  }
  if (code_page == code_page_utf16le) {
    d.kind = markup_decoder::utf16le;
    return d;
  }
  CPINFO info;
  bool known = GetCPInfo(UINT(code_page), &info) != 0;
  d.kind = known && info.MaxCharSize == 1 ? markup_decoder::single_byte : markup_decoder::multi_byte;
  // A page the system does not know is tried with prefixes of up to 6 bytes.
  d.max_char_size = known && info.MaxCharSize > 1 ? int32_t(info.MaxCharSize) : 6;
  // Resolves the ANSI and OEM aliases, so on a system whose ANSI page is UTF-8, CP_ACP gets the
  // strict decoder.
  d.strict_utf8 = d.kind == markup_decoder::multi_byte && effective_code_page(code_page) == code_page_utf8;
  if (!d.strict_utf8) d.singles = conversions_of(code_page);
  return d;
}

}  // namespace html
