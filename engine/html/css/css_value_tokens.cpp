// The declaration-value reader: numbers with their units (matched as prefixes), "#" colours,
// strings, "!important", and the function-like tokens whose argument is taken raw (url, path,
// icon, calc, selector, library) or read as tokens (any other function).
#include "html/css/css_scanner.h"
#include "tool/unicode/uchar_class.h"

namespace html {

namespace {

bool is_ascii_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool is_hex(char16_t c) { return is_ascii_digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

struct unit_row {
  const char16_t* text;
  size_t length;
  int kind;
};

// The order decides: the first unit that begins the text wins.
constexpr unit_row units[] = {
    {u"dip", 3, css_token::dimension},  {u"px", 2, css_token::dimension},   {u"ppx", 3, css_token::dimension},
    {u"em", 2, css_token::dimension},   {u"rem", 3, css_token::dimension},  {u"ex", 2, css_token::dimension},
    {u"ch", 2, css_token::dimension},   {u"in", 2, css_token::dimension},   {u"cm", 2, css_token::dimension},
    {u"mm", 2, css_token::dimension},   {u"pt", 2, css_token::dimension},   {u"pc", 2, css_token::dimension},
    {u"vw", 2, css_token::dimension},   {u"vh", 2, css_token::dimension},   {u"vmin", 4, css_token::dimension},
    {u"vmax", 4, css_token::dimension}, {u"%%", 2, css_token::dimension},   {u"%", 1, css_token::dimension},
    {u"fx", 2, css_token::dimension},   {u"pr", 2, css_token::dimension},   {u"*", 1, css_token::dimension},
    {u"#", 1, css_token::dimension},    {u"s", 1, css_token::time},         {u"ms", 2, css_token::time},
    {u"deg", 3, css_token::angle},      {u"grad", 4, css_token::angle},     {u"rad", 3, css_token::angle},
    {u"turn", 4, css_token::angle},     {u"dpi", 3, css_token::resolution},
};

}  // namespace

// At "*", "+", "-", "." or a digit.
int css_scanner::read_number() {
  if (*cursor == u'*') {
    append(*cursor++);
    return css_token::dimension;
  }
  bool dot = *cursor == u'.';
  append(*cursor++);
  bool exponent = false;
  while (cursor < end) {
    char16_t c = *cursor;
    if (is_ascii_digit(c)) {
      append(c), ++cursor;
    } else if (c == u'.' && !exponent) {
      if (dot) return css_token::real;
      dot = true;
      append(c), ++cursor;
    } else if ((c == u'e' || c == u'E') && !exponent &&
               (is_ascii_digit(peek(1)) || ((peek(1) == u'+' || peek(1) == u'-') && is_ascii_digit(peek(2))))) {
      exponent = true;
      append(c), ++cursor;
      if (!is_ascii_digit(*cursor)) append(*cursor++);
    } else {
      break;
    }
  }
  if (token_.length() == 1 && token_[0] == u'.') return css_token::error;
  for (const unit_row& u : units) {
    // The first character rules out most units before a comparison is called.
    if (remaining() < u.length || *cursor != u.text[0] || !rest().starts_with(tool::wchars(u.text, u.length))) continue;
    for (size_t i = 0; i < u.length; ++i) append(*cursor++);
    return u.kind;
  }
  return dot ? css_token::real : css_token::integer;
}

// At "#": up to eight hex digits; fewer than three, or a ninth, is an error.
int css_scanner::read_color() {
  append(*cursor++);
  size_t digits = 0;
  while (cursor < end && is_hex(*cursor) && digits < 9) append(*cursor++), ++digits;
  return digits >= 3 && digits <= 8 ? css_token::color : css_token::error;
}

// The raw text up to the ")" that closes the argument (nested pairs counted, or the first
// one); the ")" is consumed. False at the end of the text.
bool css_scanner::read_raw_argument(bool nested) {
  int depth = 0;
  for (; cursor < end; ++cursor) {
    char16_t c = *cursor;
    if (c == u')' && (!nested || depth-- == 0)) return ++cursor, true;
    if (c == u'(' && nested) ++depth;
    if (c == u'\n') ++line;
    append(c);
  }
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
  token_.resize(0);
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
  if (peek() == u'(' && remaining() >= 3) return read_function_like();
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
  char16_t c = *cursor;
  switch (c) {
    case u')': case u',': case u'/': case u';': case u'{': case u'}': ++cursor; return c;
    case u'"':
    case u'\'': return read_string();
    case u'#': return read_color();
    case u'@': ++cursor; return read_name(name_mode::value) ? int(css_token::at_keyword) : int(u'@');
    case u'~': append(*cursor++); return css_token::name;
    case u'!': {
      ++cursor;
      const char16_t* after = cursor;
      if (read_name(name_mode::value) && token_text() == tool::wchars(u"important")) return css_token::important;
      cursor = after;
      token_.resize(0);
      return css_token::error;
    }
    case u'*': case u'+': case u'.': return read_number();
    case u'-':
      if (peek(1) == u'-' || tool::is_alpha(peek(1))) break;
      return read_number();
    default:
      if (is_ascii_digit(c)) return read_number();
      break;
  }
  if (!read_name(name_mode::value)) {
    ++cursor;
    return css_token::error;
  }
  return name_with_function_check();
}

}  // namespace html
