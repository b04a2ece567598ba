// The token rules of the source-code tokenizer. Each token is read by one routine from its
// first character; a routine stops at the first character that does not belong and pushes it
// back, so that every character is read once and the end of the text (0) always stops a loop.
#include "tool/text/code_tokenizer.h"

#include <utility>

#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"

namespace tool {

namespace {

bool in_set(char16_t c, const char16_t* set) {
  for (; *set; ++set)
    if (c == *set) return true;
  return false;
}
// The characters that start an operator run ("/" is read apart, for comments) and those that
// continue one.
bool starts_operator(char16_t c) { return in_set(c, u"%&*+-.:;=?[]^{}"); }
bool continues_operator(char16_t c) { return in_set(c, u":%&*+-./;=?[]^{}"); }

bool starts_name(char16_t c) { return is_alpha(c) || c == u'$' || c == u'@' || c == u'_'; }

char16_t escaped(char16_t c) {
  switch (c) {
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u't': return u'\t';
    default: return c;  // the backslash itself, quotes, line feeds and the rest stand for themselves
  }
}

}  // namespace

char16_t code_tokenizer::read() {
  if (!pushed_back_) return in_.read_next_char();
  char16_t c = pushed_back_;
  pushed_back_ = 0;
  return c;
}

template <class Accept>
void code_tokenizer::take_while(Accept accept) {
  char16_t c;
  while ((c = read()) && accept(c)) text_.push(c);
  push_back(c);
}

int code_tokenizer::next_token() {
  text_.clear();
  char16_t c;
  do c = read();
  while (c && is_space(c));
  if (!c) return end_of_text;
  push_back(c);
  if (token_observer) token_observer->token_start(-1);
  c = read();

  if (c == u'"' || c == u'\'') return read_string(c);
  if (c == u'(') return open_paren;
  if (c == u')') return close_paren;
  if (c == u'/') return read_slash();
  if (c == boundary_marker) return boundary;
  if (c == u'#' || starts_name(c) || ascii::is_digit(c) || starts_operator(c)) {
    text_.push(c);
    if (c == u'#') return read_name(true);
    if (ascii::is_digit(c)) return read_number(c);
    if (starts_operator(c)) return read_operator_run();
    return read_name(dash_in_names);
  }
  return c;
}

int code_tokenizer::read_string(char16_t quote) {
  for (char16_t c; (c = read()) != quote;) {
    if (!c) return string;
    if (c == u'\n') return string_cut;
    if (c == u'\\') {
      c = read();
      if (!c) return string;
      c = escaped(c);
    }
    text_.push(c);
  }
  return string;
}

int code_tokenizer::read_name(bool allow_dash) {
  take_while([allow_dash](char16_t c) { return is_alnum(c) || c == u'_' || c == u'$' || (allow_dash && c == u'-'); });
  return name;
}

int code_tokenizer::read_operator_run() {
  take_while(continues_operator);
  return operator_run;
}

// Hexadecimal after "0x"; otherwise digits with one point and an optional exponent; letters
// right after the number are its unit.
int code_tokenizer::read_number(char16_t first) {
  char16_t c = read();
  if (first == u'0' && (c == u'x' || c == u'X')) {
    text_.push(c);
    take_while(ascii::is_hex_digit<char16_t>);
    return number;
  }
  push_back(c);
  bool point = false;
  take_while([&point](char16_t ch) {
    if (ch != u'.') return ascii::is_digit(ch);
    return !std::exchange(point, true);
  });
  c = read();
  if (c == u'e' || c == u'E') {
    text_.push(c);
    c = read();
    if (c == u'+' || c == u'-') text_.push(c);
    else push_back(c);
    take_while(ascii::is_digit<char16_t>);
    c = read();
  }
  if (!is_alpha(c)) {
    push_back(c);
    return number;
  }
  text_.push(c);
  take_while([](char16_t ch) { return is_alpha(ch); });
  return number_with_unit;
}

int code_tokenizer::read_slash() {
  char16_t c = read();
  if (c == u'/') {
    skip_comment_line();
    return comment;
  }
  if (c == u'*') {
    skip_comment_block();
    return comment;
  }
  push_back(c);
  text_.push(u'/');
  return read_operator_run();
}

void code_tokenizer::skip_comment_line() {
  for (char16_t c; (c = read()) && c != u'\n' && c != boundary_marker;) {}
}

void code_tokenizer::skip_comment_block() {
  for (char16_t c, last = 0; (c = read()) && c != boundary_marker; last = c)
    if (last == u'*' && c == u'/') return;
}

}  // namespace tool
