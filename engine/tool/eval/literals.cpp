// Reading literal tokens into values with the foundation's number readers.
#include "tool/eval/literals.h"

#include "tool/format/number_parse.h"
#include "tool/url/url.h"
#include "tool/value/value.h"

namespace tool::eval {

// Converts the token text that the lexer left behind into script values: numbers, lengths,
// durations, character codes and URL strings. Each function works on its argument alone and shares
// no state with the others.
value number_literal(wchars text) {
  wchars rest = text;
  int64_t n = 0;
  // Up to 10 digits cannot wrap the 64-bit reader.
  if (text.length <= 10 && parse_int(rest, n, 10) && rest.empty() && n <= INT32_MAX) return value::make_int(int32_t(n));
  // parse_int may have moved rest, so reading starts over. "2147483648" is one above INT32_MAX and
  // becomes a float here.
  rest = text;
  return value::make_float(parse_double(rest, 0));
}

value length_literal(wchars text) {
  wchars rest = text;
  value v = value::parse_number(rest);
  return rest.empty() ? v : value();
}

value duration_literal(wchars text) {
  wchars rest = text;
  double n = parse_double(rest, 0);
  // The lexer removed the 's', so "10ms" arrives as "10m" and is stored as 0.01 with the
  // millisecond unit.
  if (rest == wchars(u"m")) return value::make_duration(n / 1000, value::duration_ms);
  return value::make_duration(n);
}

int32_t char_literal(wchars text) {
  switch (text.length) {
    case 1: return int32_t(text[0]);
    case 2: return text[0] == '^' ? int32_t(uint32_t(text[1]) | 0x80000000u) : int32_t(text[1]);
    default: return 0;
  }
}

value url_string(wchars text) {
  string escaped = url::escape_path(text);
  ustring wide;
  for (char c : escaped.to_slice()) wide.append(char16_t(uint8_t(c)));
  return value::make_string(wide, value::string_url);
}

}  // namespace tool::eval
