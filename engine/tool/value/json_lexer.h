// The tokenizer of value text and JSON: skips white space and comments and cuts the text
// into one-character tokens, numbers (with or without a unit), dates, colours, strings
// (quoted or parenthesised) and names. One token can be pushed back.
#pragma once

#include <utility>

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace tool::xjson {

enum token : int {
  token_end = 0,  // any other value below 256 is that single character
  token_number = 256,
  token_number_unit = 257,
  token_date = 258,
  token_color = 259,
  token_string = 260,
  token_name = 261,
  // Text that cannot be a token: a string or parenthesised text cut off by the end of the
  // text, or a NUL character outside a string (which must not read as the end).
  token_invalid = 262,
};

class lexer {
public:
  explicit lexer(wchars text) : text_(text) {}

  // The next token: the pushed-back one first. The one-character tokens of JSON's
  // structure, half of most documents, are taken here at once.
  int next() {
    if (pushed_ >= 0) return std::exchange(pushed_, -1);
    if (pos_ < text_.length) {
      char16_t c = text_[pos_];
      if (c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']') {
        ++pos_;
        token_text_ = wchars();
        return c;
      }
      if (c > ' ' && c != '/') return read_token();
    }
    skip_space_and_comments();
    return read_token();
  }
  void push_back(int tok) { pushed_ = tok; }
  // Whether the next token (after the one just read) is a ":", so that the one just read is
  // the key of the next map entry.
  bool colon_follows();

  // The characters of the last token read: the string without quotes and escapes, the number
  // as written, the date without a "0d" prefix, the colour's hexadecimal digits.
  wchars token_text() const { return token_text_; }
  size_t position() const { return pos_; }
  wchars text() const { return text_; }

private:
  bool at_end() const { return pos_ >= text_.length; }
  char16_t peek(size_t ahead = 0) const { return pos_ + ahead < text_.length ? text_[pos_ + ahead] : 0; }
  void skip_space_and_comments();
  int read_token();
  // Both answer whether the closing character was found before the end of the text.
  bool read_quoted(char16_t quote);
  bool read_parenthesised();
  void read_escape();
  int read_number();
  size_t skip_while(bool (*accept)(char16_t));
  void set_token(size_t from) { token_text_ = wchars(text_.start + from, pos_ - from); }

  wchars text_;
  size_t pos_ = 0;
  // The token's characters: a slice of the text, or of buffer_ when escapes were replaced.
  wchars token_text_;
  array<char16_t> buffer_;
  int pushed_ = -1;
};

}  // namespace tool::xjson
