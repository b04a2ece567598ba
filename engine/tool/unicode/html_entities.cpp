// Character references: numeric forms are parsed here, names looked up by bisection in the
// generated HTML 4.01 table.
#include "tool/unicode/html_entities.h"

#include <algorithm>
#include <cstring>

#include "tool/text/ascii.h"
#include "tool/unicode/html_entity_table.h"

namespace tool {

namespace {

// Code points of the Windows-1252 characters at 128-159, which pages write as numeric
// references. 0 for the undefined positions and, as the engine always had it, for 128, 136,
// 142 and 158.
constexpr char16_t windows_1252_c1[32] = {
    0,    0,    8218, 402,  8222, 8230, 8224, 8225, 0,    8240, 352,  8249, 338,  0,    0,    0,
    0,    8216, 8217, 8220, 8221, 8226, 8211, 8212, 732,  8482, 353,  8250, 339,  0,    0,    376,
};

constexpr char32_t replacement_char = 0xFFFD;

// The number written in digits, which must run to the end; 0 when there are none, when they
// do not or when it is past the last code point.
char32_t parse_number(chars digits, int base) {
  if (digits.empty()) return 0;
  char32_t n = 0;
  for (char c : digits) {
    int v = ascii::digit_value(c, base);
    if (v < 0) return 0;
    n = n * char32_t(base) + char32_t(v);
    if (n > 0x10FFFF) return 0;
  }
  if (n >= 128 && n <= 159) return windows_1252_c1[n - 128];
  // NUL and lone surrogates never reach text.
  if (n == 0 || (n >= 0xD800 && n <= 0xDFFF)) return replacement_char;
  return n;
}

char32_t find_named(chars name) {
  using html_entity_table::entity;
  const entity* end = html_entity_table::entities + html_entity_table::entity_count;
  auto less = [](const entity& e, chars n) {
    size_t len = std::strlen(e.name);
    int c = std::memcmp(e.name, n.start, std::min(len, n.length));
    return c < 0 || (c == 0 && len < n.length);
  };
  const entity* e = std::lower_bound(html_entity_table::entities, end, name, less);
  if (e == end || std::strlen(e->name) != name.length || std::memcmp(e->name, name.start, name.length) != 0) return 0;
  return e->code;
}

}  // namespace

char32_t parse_html_entity(chars name) {
  if (name.length < 2) return '?';
  if (name[0] != '#') return find_named(name);
  if (name[1] == 'x') return parse_number(name.sub(2), 16);
  return parse_number(name.sub(1), 10);
}

}  // namespace tool
