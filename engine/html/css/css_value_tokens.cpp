// The declaration-value reader: numbers with their units (matched as prefixes), "#" colours,
// strings, "!important", and the function-like tokens whose argument is taken raw (url, path,
// icon, calc, selector, library) or read as tokens (any other function).
#include <array>
#include <cstring>

#include "html/css/css_scanner.h"

namespace html {

namespace {

bool is_ascii_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool is_hex(char16_t c) { return is_ascii_digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

struct unit_row {
  const char* text;
  size_t length;
  int kind;
};

// The order decides: the first unit that begins the text wins.
constexpr unit_row units[] = {
    {"dip", 3, css_token::dimension},  {"px", 2, css_token::dimension},   {"ppx", 3, css_token::dimension},
    {"em", 2, css_token::dimension},   {"rem", 3, css_token::dimension},  {"ex", 2, css_token::dimension},
    {"ch", 2, css_token::dimension},   {"in", 2, css_token::dimension},   {"cm", 2, css_token::dimension},
    {"mm", 2, css_token::dimension},   {"pt", 2, css_token::dimension},   {"pc", 2, css_token::dimension},
    {"vw", 2, css_token::dimension},   {"vh", 2, css_token::dimension},   {"vmin", 4, css_token::dimension},
    {"vmax", 4, css_token::dimension}, {"%%", 2, css_token::dimension},   {"%", 1, css_token::dimension},
    {"fx", 2, css_token::dimension},   {"pr", 2, css_token::dimension},   {"*", 1, css_token::dimension},
    {"#", 1, css_token::dimension},    {"s", 1, css_token::time},         {"ms", 2, css_token::time},
    {"deg", 3, css_token::angle},      {"grad", 4, css_token::angle},     {"rad", 3, css_token::angle},
    {"turn", 4, css_token::angle},     {"dpi", 3, css_token::resolution},
};

// The bytes a unit can begin with: a number followed by any other has none.
constexpr auto unit_starts = [] {
  std::array<bool, 256> starts{};
  for (const unit_row& u : units) starts[uint8_t(u.text[0])] = true;
  return starts;
}();

}  // namespace

// At "*", "+", "-", "." or a digit. The token is the bytes passed, which are ASCII.
int css_scanner::read_number() {
  const char* from = cursor;
  int kind = number_kind();
  token_.append_ascii(from, size_t(cursor - from));
  return kind;
}

int css_scanner::number_kind() {
  if (*cursor == '*') return ++cursor, css_token::dimension;
  const char* from = cursor;
  bool dot = *cursor++ == '.';
  bool exponent = false;
  while (cursor < end) {
    char16_t c = uint8_t(*cursor);
    if (is_ascii_digit(c)) {
      ++cursor;
    } else if (c == u'.' && !exponent) {
      if (dot) return css_token::real;
      dot = true;
      ++cursor;
    } else if ((c == u'e' || c == u'E') && !exponent &&
               (is_ascii_digit(peek(1)) || ((peek(1) == u'+' || peek(1) == u'-') && is_ascii_digit(peek(2))))) {
      exponent = true;
      ++cursor;
      if (!is_ascii_digit(peek())) ++cursor;
    } else {
      break;
    }
  }
  if (cursor - from == 1 && *from == '.') return css_token::error;
  if (cursor == end || !unit_starts[uint8_t(*cursor)]) return dot ? css_token::real : css_token::integer;
  for (const unit_row& u : units) {
    // The first character rules out most units before a comparison is called.
    if (remaining() < u.length || *cursor != u.text[0] || std::memcmp(cursor, u.text, u.length) != 0) continue;
    cursor += u.length;
    return u.kind;
  }
  return dot ? css_token::real : css_token::integer;
}

// At "#": up to eight hex digits; fewer than three, or a ninth, is an error.
int css_scanner::read_color() {
  append(char16_t(*cursor++));
  size_t digits = 0;
  while (cursor < end && is_hex(peek()) && digits < 9) append(char16_t(*cursor++)), ++digits;
  return digits >= 3 && digits <= 8 ? css_token::color : css_token::error;
}

// The raw text up to the ")" that closes the argument (nested pairs counted, or the first
// one); the ")" is consumed. False at the end of the text.
bool css_scanner::read_raw_argument(bool nested) {
  int depth = 0;
  const char* from = cursor;
  for (; cursor < end; ++cursor) {
    char c = *cursor;
    if (c == ')' && (!nested || depth-- == 0)) {
      append_text(from, cursor);
      return ++cursor, true;
    }
    if (c == '(' && nested) ++depth;
    if (c == '\n') ++line;
  }
  append_text(from, cursor);
  return false;
}

// After a name followed by "(" with at least three characters left from it.
int css_scanner::read_function_like() {
  tool::wchars name = token_text();
  struct special {
    const char16_t* name;
    int kind;
  };
  static constexpr special specials[] = {
      {u"url", css_token::url},   {u"path", css_token::path},         {u"icon", css_token::icon},
      {u"calc", css_token::calc}, {u"selector", css_token::selector}, {u"library", css_token::library},
  };
  int kind = css_token::function;
  for (const special& s : specials)
    if (name == tool::wchars(s.name)) kind = s.kind;
  ++cursor;
  if (kind == css_token::function) return kind;
  token_.clear();
  if (kind == css_token::url || kind == css_token::path) {
    skip_space();
    if (peek() == u'"' || peek() == u'\'') {
      if (read_string() != css_token::string) return css_token::error;
      skip_space();
      if (peek() != u')') return css_token::error;
      ++cursor;
      return kind;
    }
  }
  bool nested = kind != css_token::selector && kind != css_token::library;
  return read_raw_argument(nested) ? kind : css_token::error;
}

int css_scanner::name_with_function_check() {
  if (peek() == u'(' && units_left_over(2)) return read_function_like();
  return css_token::name;
}

int css_scanner::css_next_token() {
  for (;;) {
    skip_space();
    comment k = skip_comment();
    if (k == comment::unterminated) return start_token(), css_token::end;
    if (k == comment::none) break;
  }
  start_token();
  if (at_end()) return css_token::end;
  char16_t c = uint8_t(*cursor);
  switch (c) {
    case u')': case u',': case u'/': case u';': case u'{': case u'}': ++cursor; return c;
    case u'"':
    case u'\'': return read_string();
    case u'#': return read_color();
    case u'@': ++cursor; return read_name(name_mode::value) ? int(css_token::at_keyword) : int(u'@');
    case u'~': append(char16_t(*cursor++)); return css_token::name;
    case u'!': {
      ++cursor;
      const char* after = cursor;
      if (read_name(name_mode::value) && token_text() == tool::wchars(u"important")) return css_token::important;
      cursor = after;
      token_.clear();
      return css_token::error;
    }
    case u'*': case u'+': case u'.': return read_number();
    case u'-':
      if (peek(1) == u'-' || is_alpha_at(cursor + 1)) break;
      return read_number();
    default:
      if (is_ascii_digit(c)) return read_number();
      break;
  }
  if (!read_name(name_mode::value)) {
    skip_char();
    return css_token::error;
  }
  return name_with_function_check();
}

}  // namespace html
