// The scanner's shared character rules: white space and line counting, comments, escapes,
// names in their modes, quoted strings, and handing a token back.
#include "html/css/css_scanner.h"

#include "tool/text/string_convert.h"
#include "tool/unicode/uchar_class.h"

namespace html {

namespace {

int hex_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

tool::string css_narrow(tool::wchars text) {
  tool::string out;
  tool::wide_to_ansi(out, text);
  return out;
}

css_scanner::css_scanner(tool::wchars text, const tool::string& source_url, int first_line)
    : source_url(source_url), line(first_line), begin(text.start), end(text.start + text.length), cursor(text.start),
      token_start(text.start), token_line_(first_line) {}

tool::wchars css_scanner::token_text() {
  if (token_.is_empty()) return {};
  token_.push(0);
  token_.resize(token_.length() - 1);
  return token_.to_slice();
}

void css_scanner::start_token() {
  token_.resize(0);
  token_start = cursor;
  token_line_ = line;
}

void css_scanner::unread() {
  cursor = token_start;
  line = token_line_;
}

bool css_scanner::skip_quoted() {
  char16_t c = skip_space();
  if (c != u'"' && c != u'\'') return false;
  start_token();
  read_string();
  return true;
}

int css_scanner::skip_block(int depth) {
  // Only a quote that follows a comment, with nothing but white space between, needs to know
  // which characters are white space.
  bool after_comment = false;
  while (cursor < end) {
    char16_t c = *cursor;
    switch (c) {
      case u'\n':
        ++line;
        ++cursor;
        continue;
      case u'/':
        if (skip_comment() == comment::skipped) {
          after_comment = true;
          continue;
        }
        if (at_end()) return css_token::end;
        break;
      case u'"': case u'\'':
        if (after_comment) break;
        start_token();
        read_string();
        continue;
      case u'\\':
        // An escaped character is part of a name; a hex digit after the backslash is plain.
        if (!can_start_escape() || hex_value(cursor[1]) >= 0) break;
        if (cursor[1] == u'\n') ++line;
        cursor += 2;
        after_comment = false;
        continue;
      case u'{':
        ++depth;
        break;
      case u'}':
        if (depth <= 1 || --depth == 0) return ++cursor, c;
        break;
      default:
        if (after_comment && tool::is_space(c)) {
          ++cursor;
          continue;
        }
        break;
    }
    after_comment = false;
    ++cursor;
  }
  return css_token::end;
}

bool css_scanner::skip_to(tool::wchars set, tool::wchars& before) {
  const char16_t* from = cursor;
  for (; cursor < end; ++cursor) {
    if (set.contains(*cursor)) {
      before = tool::wchars::range(from, cursor++);
      return true;
    }
    if (*cursor == u'\n') ++line;
  }
  cursor = end;
  return false;
}

char16_t css_scanner::skip_space() {
  for (; cursor < end && tool::is_space(*cursor); ++cursor)
    if (*cursor == u'\n') ++line;
  return peek();
}

bool css_scanner::read_slash() {
  switch (skip_comment()) {
    case comment::skipped: return false;
    case comment::unterminated: return true;
    case comment::none: ++cursor; return true;
  }
  return true;
}

// A "/" begins a comment only with more than four characters left from it.
css_scanner::comment css_scanner::skip_comment() {
  if (peek() != u'/' || remaining() <= 4) return comment::none;
  if (peek(1) == u'/') {
    for (cursor += 2; cursor < end;)
      if (*cursor++ == u'\n') return ++line, comment::skipped;
    return comment::skipped;
  }
  if (peek(1) != u'*') return comment::none;
  for (cursor += 2; cursor < end; ++cursor) {
    if (*cursor == u'\n') ++line;
    else if (*cursor == u'*' && cursor + 1 < end && cursor[1] == u'/') return cursor += 2, comment::skipped;
  }
  return comment::unterminated;
}

// A backslash before the end, or before a zero character (where zero-terminated text ends), is
// no escape.
bool css_scanner::can_start_escape() const { return peek() == u'\\' && cursor + 1 < end && cursor[1] != 0; }

// An escape of exactly one hex digit, which ends a name instead of adding to it.
bool css_scanner::is_lone_hex_escape() const {
  return hex_value(peek(1)) >= 0 && !(cursor + 2 < end && hex_value(cursor[2]) >= 0);
}

// At a backslash that has a character after it. Hex escapes take up to six digits; code points
// above U+FFFF become surrogate pairs, and 0, surrogates and values past U+10FFFF become U+FFFD.
void css_scanner::read_escape(bool in_string) {
  char16_t c = cursor[1];
  if (hex_value(c) < 0) {
    cursor += 2;
    if (c == u'\n' && !in_string) ++line;
    append(c == u'n' ? u'\n' : c == u'r' ? u'\r' : c == u't' ? u'\t' : c);
    return;
  }
  const char16_t* p = cursor + 1;
  char32_t code = 0;
  int digits = 0;
  for (int d; digits < 6 && p < end && (d = hex_value(*p)) >= 0; ++p, ++digits) code = code * 16 + char32_t(d);
  cursor = p;
  append_code_point(code == 0 || is_surrogate(code) || code > 0x10FFFF ? 0xFFFD : code);
}

void css_scanner::append_code_point(char32_t c) {
  if (c < 0x10000) return append(char16_t(c));
  c -= 0x10000;
  append(char16_t(0xD800 + (c >> 10)));
  append(char16_t(0xDC00 + (c & 0x3FF)));
}

// Past ASCII: letters, and in every mode but letters the digits of other scripts.
bool css_scanner::is_other_name_char(char16_t c, name_mode mode) const {
  return tool::is_alpha(c) || (mode != name_mode::letters && tool::is_digit(c));
}

bool css_scanner::can_start_name(name_mode mode) const {
  char16_t c = peek();
  if (at_end()) return false;
  if (c == u'\\') return can_start_escape() && !is_lone_hex_escape();
  if (mode == name_mode::attribute && c == u'@') return true;
  if (tool::is_alpha(c)) return true;
  return mode != name_mode::letters && (c == u'_' || c == u'-');
}

// Reads a name into the token buffer; false, with nothing consumed, when none can start. In a
// name an escape of exactly one hex digit is no escape: the name ends at its digit.
bool css_scanner::read_name(name_mode mode) {
  if (!can_start_name(mode)) return false;
  if (mode == name_mode::attribute && peek() == u'@') append(*cursor++);
  else if (peek() != u'\\') append(*cursor++);
  while (cursor < end) {
    // A run of plain name characters goes into the token at once.
    const char16_t* run = cursor;
    while (run < end && *run != u'\\' && is_name_char(*run, mode)) ++run;
    token_.append(tool::wchars(cursor, size_t(run - cursor)));
    cursor = run;
    if (cursor == end || *cursor != u'\\' || !can_start_escape()) break;
    if (is_lone_hex_escape()) {
      ++cursor;
      break;
    }
    read_escape(false);
  }
  return true;
}

// At the opening quote. No closing quote before the end: an error at the end of the text.
int css_scanner::read_string() {
  char16_t quote = *cursor++;
  while (cursor < end) {
    char16_t c = *cursor;
    if (c == quote) return ++cursor, css_token::string;
    if (c == u'\\' && can_start_escape()) read_escape(true);
    else append(c), ++cursor;
  }
  return css_token::error;
}

}  // namespace html
