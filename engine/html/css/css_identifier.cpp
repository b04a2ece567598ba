// Escaping follows the tokenizer's reading of identifiers: a code point as a hexadecimal escape
// of all six digits (so that no following character reads as a digit of it, and no space needs
// to end it), anything else printable after a backslash.
#include "html/css/css_identifier.h"

namespace html {

namespace {

void append_hex_escape(tool::ustring& out, char16_t c) {
  constexpr char digits[] = "0123456789abcdef";
  out += u'\\';
  for (int shift = 20; shift >= 0; shift -= 4) out += char16_t(digits[(c >> shift) & 0xF]);
}

bool is_plain_identifier_char(char16_t c) {
  return c >= 0x80 || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

}  // namespace

void append_css_identifier(tool::ustring& out, tool::wchars name) {
  for (size_t i = 0; i < name.length; ++i) {
    char16_t c = name[i];
    bool digit = c >= '0' && c <= '9';
    if (c == 0)
      out += char16_t(0xFFFD);
    else if (c < 0x20 || c == 0x7F || (digit && (i == 0 || (i == 1 && name[0] == '-'))))
      append_hex_escape(out, c);
    else if (c == '-' && i == 0 && name.length == 1)
      out += u"\\-";
    else if (is_plain_identifier_char(c))
      out += c;
    else {
      out += u'\\';
      out += c;
    }
  }
}

}  // namespace html
