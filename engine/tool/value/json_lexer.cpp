#include "tool/value/json_lexer.h"

#include <utility>

namespace tool::xjson {

namespace {

bool is_space(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char16_t c) { return c >= '0' && c <= '9'; }
bool is_letter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_char(char16_t c) { return is_letter(c) || is_digit(c) || c == '_' || c == '-'; }
bool is_date_char(char16_t c) {
  return is_digit(c) || c == '-' || c == '+' || c == ':' || c == 'T' || c == 'Z' || c == 't' || c == 'z';
}

int hex_digit(char16_t c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool is_hex(char16_t c) { return hex_digit(c) >= 0; }

// "####-##-##*": four digits, a dash, two digits, a dash, two digits, then anything.
bool looks_like_date(wchars s) {
  static constexpr char pattern[] = "####-##-##";
  if (s.length < sizeof(pattern) - 1) return false;
  for (size_t i = 0; i + 1 < sizeof(pattern); ++i)
    if (pattern[i] == '#' ? !is_digit(s[i]) : s[i] != char16_t(pattern[i])) return false;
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
    if (is_space(c)) {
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
    return read_quoted(c) ? token_string : token_invalid;
  }
  if (c == '#') {
    set_token(skip_while(is_hex) + 1);
    return token_color;
  }
  if (c == '(') {
    ++pos_;
    return read_parenthesised() ? token_string : token_invalid;
  }
  if (is_digit(c) || ((c == '+' || c == '-') && is_digit(peek(1)))) return read_number();
  if (is_letter(c) || c == '_') {
    set_token(skip_while(is_name_char));
    return token_name;
  }
  ++pos_;
  return c ? int(c) : int(token_invalid);
}

// Moves past the run of accepted characters after the current one and answers where the
// current one was.
size_t lexer::skip_while(bool (*accept)(char16_t)) {
  size_t from = pos_++;
  while (pos_ < text_.length && accept(text_[pos_])) ++pos_;
  return from;
}

// A string without escapes is a slice of the text; escapes are replaced in the buffer.
bool lexer::read_quoted(char16_t quote) {
  size_t from = pos_;
  while (pos_ < text_.length && text_[pos_] != quote && text_[pos_] != '\\') ++pos_;
  set_token(from);
  if (at_end()) return false;
  if (text_[pos_] == quote) {
    ++pos_;
    return true;
  }
  buffer_.assign(token_text_);
  while (!at_end()) {
    from = pos_;
    while (pos_ < text_.length && text_[pos_] != quote && text_[pos_] != '\\') ++pos_;
    buffer_.append(text_.start + from, pos_ - from);
    if (at_end()) break;
    if (text_[pos_] == quote) {
      ++pos_;
      token_text_ = buffer_.to_slice();
      return true;
    }
    read_escape();
  }
  return false;
}

bool lexer::read_parenthesised() {
  buffer_.clear();
  while (!at_end() && is_space(text_[pos_])) ++pos_;
  int nesting = 0;
  while (!at_end()) {
    char16_t c = text_[pos_];
    if (c == '\\') {
      read_escape();
      continue;
    }
    ++pos_;
    if (c == ')' && nesting-- == 0) {
      while (!buffer_.is_empty() && is_space(buffer_.last())) buffer_.pop();
      token_text_ = buffer_.to_slice();
      return true;
    }
    if (c == '(') ++nesting;
    buffer_.push(c);
  }
  return false;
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
      if (pos_ + 4 < text_.length && is_hex(text_[pos_]) && is_hex(text_[pos_ + 1]) && is_hex(text_[pos_ + 2]) &&
          is_hex(text_[pos_ + 3])) {
        c = char16_t(hex_digit(text_[pos_]) << 12 | hex_digit(text_[pos_ + 1]) << 8 | hex_digit(text_[pos_ + 2]) << 4 |
                     hex_digit(text_[pos_ + 3]));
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
  } else if (prefixed_zero && (peek(1) == 'x' || peek(1) == 'X') && is_hex(peek(2))) {
    pos_ += 2;
    skip_while(is_hex);
    set_token(from);
    return token_number;
  } else if (prefixed_zero && (peek(1) == 'd' || peek(1) == 'D') && is_digit(peek(2))) {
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
    else if (!is_digit(c)) break;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++pos_;
    if ((peek() == '+' || peek() == '-') && is_digit(peek(1))) ++pos_;
    while (pos_ < text_.length && is_digit(text_[pos_])) ++pos_;
  }
  int tok = token_number;
  if (is_letter(peek())) {
    skip_while(is_letter);
    tok = token_number_unit;
  }
  set_token(from);
  return tok;
}

}  // namespace tool::xjson
