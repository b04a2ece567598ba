#include "tool/value/json_lexer.h"

#include <utility>

#include "tool/text/ascii.h"

namespace tool::xjson {

namespace {

bool is_name_char(char16_t c) { return ascii::is_letter(c) || ascii::is_digit(c) || c == '_' || c == '-'; }
bool is_date_char(char16_t c) {
  return ascii::is_digit(c) || c == '-' || c == '+' || c == ':' || c == 'T' || c == 'Z' || c == 't' || c == 'z';
}

// "####-##-##*": four digits, a dash, two digits, a dash, two digits, then anything.
bool looks_like_date(wchars s) {
  static constexpr char pattern[] = "####-##-##";
  if (s.length < sizeof(pattern) - 1) return false;
  for (size_t i = 0; i + 1 < sizeof(pattern); ++i)
    if (pattern[i] == '#' ? !ascii::is_digit(s[i]) : s[i] != char16_t(pattern[i])) return false;
  return true;
}

}  // namespace

int lexer::next() {
  if (pushed_ >= 0) return std::exchange(pushed_, -1);
  skip_space_and_comments();
  return read_token();
}

bool lexer::colon_follows() {
  size_t after_token = pos_;
  skip_space_and_comments();
  bool colon = peek() == ':';
  pos_ = after_token;  // errors report the position after the last token
  return colon;
}

void lexer::skip_space_and_comments() {
  while (!at_end()) {
    char16_t c = peek();
    if (ascii::is_space(c)) {
      ++pos_;
    } else if (c == '/' && peek(1) == '/') {
      while (!at_end() && text_[pos_] != '\n') ++pos_;
      if (!at_end()) ++pos_;
    } else if (c == '/' && peek(1) == '*') {
      pos_ += 2;
      while (!at_end() && !(text_[pos_] == '*' && peek(1) == '/')) ++pos_;
      pos_ = pos_ + 2 <= text_.length ? pos_ + 2 : text_.length;
    } else {
      return;
    }
  }
}

int lexer::read_token() {
  token_text_ = wchars();
  if (at_end()) return token_end;
  char16_t c = text_[pos_];
  if (c == '"' || c == '\'') {
    ++pos_;
    read_quoted(c);
    return token_string;
  }
  if (c == '#') {
    set_token(skip_while(ascii::is_hex_digit) + 1);
    return token_color;
  }
  if (c == '(') {
    ++pos_;
    read_parenthesised();
    return token_string;
  }
  if (ascii::is_digit(c) || ((c == '+' || c == '-') && ascii::is_digit(peek(1)))) return read_number();
  if (ascii::is_letter(c) || c == '_') {
    set_token(skip_while(is_name_char));
    return token_name;
  }
  ++pos_;
  return c;
}

// Moves past the run of accepted characters after the current one and answers where the
// current one was.
size_t lexer::skip_while(bool (*accept)(char16_t)) {
  size_t from = pos_++;
  while (pos_ < text_.length && accept(text_[pos_])) ++pos_;
  return from;
}

// A string without escapes is a slice of the text; escapes are replaced in the buffer.
void lexer::read_quoted(char16_t quote) {
  size_t from = pos_;
  while (pos_ < text_.length && text_[pos_] != quote && text_[pos_] != '\\') ++pos_;
  set_token(from);
  if (at_end()) return;  // an unclosed string runs to the end of the text
  if (text_[pos_] == quote) {
    ++pos_;
    return;
  }
  buffer_.assign(token_text_);
  while (!at_end()) {
    from = pos_;
    while (pos_ < text_.length && text_[pos_] != quote && text_[pos_] != '\\') ++pos_;
    buffer_.append(text_.start + from, pos_ - from);
    if (at_end()) break;
    if (text_[pos_] == quote) {
      ++pos_;
      break;
    }
    read_escape();
  }
  token_text_ = buffer_.to_slice();
}

void lexer::read_parenthesised() {
  buffer_.clear();
  while (!at_end() && ascii::is_space(text_[pos_])) ++pos_;
  int nesting = 0;
  while (!at_end()) {
    char16_t c = text_[pos_];
    if (c == '\\') {
      read_escape();
      continue;
    }
    ++pos_;
    if (c == ')' && nesting-- == 0) break;
    if (c == '(') ++nesting;
    buffer_.push(c);
  }
  while (!buffer_.is_empty() && ascii::is_space(buffer_.last())) buffer_.pop();
  token_text_ = buffer_.to_slice();
}

// At a backslash. A "\u" takes four hexadecimal digits only when one more character follows
// them; otherwise, like any other escaped character, it stands for itself.
void lexer::read_escape() {
  ++pos_;
  if (at_end()) return;
  char16_t c = text_[pos_++];
  switch (c) {
    case 'b': c = 8; break;
    case 'f': c = 12; break;
    case 'n': c = '\n'; break;
    case 'r': c = '\r'; break;
    case 't': c = '\t'; break;
    case 'u':
      if (pos_ + 4 < text_.length && ascii::is_hex_digit(text_[pos_]) && ascii::is_hex_digit(text_[pos_ + 1]) && ascii::is_hex_digit(text_[pos_ + 2]) &&
          ascii::is_hex_digit(text_[pos_ + 3])) {
        c = char16_t(ascii::hex_value(text_[pos_]) << 12 | ascii::hex_value(text_[pos_ + 1]) << 8 | ascii::hex_value(text_[pos_ + 2]) << 4 |
                     ascii::hex_value(text_[pos_ + 3]));
        pos_ += 4;
      }
      break;
    default: break;
  }
  buffer_.push(c);
}

int lexer::read_number() {
  size_t from = pos_;
  bool sign = text_[pos_] == '+' || text_[pos_] == '-';
  bool prefixed_zero = !sign && text_[pos_] == '0' && pos_ + 2 < text_.length;
  if (sign) {
    ++pos_;
  } else if (prefixed_zero && (peek(1) == 'x' || peek(1) == 'X') && ascii::is_hex_digit(peek(2))) {
    pos_ += 2;
    skip_while(ascii::is_hex_digit);
    set_token(from);
    return token_number;
  } else if (prefixed_zero && (peek(1) == 'd' || peek(1) == 'D') && ascii::is_digit(peek(2))) {
    pos_ += 2;
    set_token(skip_while(is_date_char));
    return token_date;
  } else if (!prefixed_zero && looks_like_date(text_.sub(pos_))) {
    skip_while(is_date_char);
    set_token(from);
    return token_date;
  }
  bool point = false;
  for (; pos_ < text_.length; ++pos_) {
    char16_t c = text_[pos_];
    if (c == '.' && !point) point = true;
    else if (!ascii::is_digit(c)) break;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++pos_;
    if ((peek() == '+' || peek() == '-') && ascii::is_digit(peek(1))) ++pos_;
    while (pos_ < text_.length && ascii::is_digit(text_[pos_])) ++pos_;
  }
  int tok = token_number;
  if (ascii::is_letter(peek())) {
    skip_while(ascii::is_letter);
    tok = token_number_unit;
  }
  set_token(from);
  return tok;
}

}  // namespace tool::xjson
