// The tokens of CSS script. A single character token has its character code as its kind.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/eval/errors.h"
#include "tool/text/slice.h"

namespace tool::eval {

enum token : int {
  t_eof = 0,
  t_number = 256,
  t_length = 257,
  t_string = 258,
  t_char = 260,
  t_const = 261,
  t_name = 262,
  t_true = 263,
  t_false = 264,
  t_null = 265,
  t_cancel = 266,
  t_self = 267,
  t_arrow = 268,
  t_le = 269,
  t_ge = 270,
  t_eq = 271,
  t_ne = 272,
  t_function = 274,
  t_and = 275,
  t_or = 276,
  t_return = 277,
  t_property = 278,
  t_range = 279,
  t_duration = 280,
  t_angle = 281,
  t_like = 282,
};

// The name of a token kind in messages.
const char16_t* token_name(int kind, char16_t (&buffer)[2]);

class lexer {
public:
  explicit lexer(int line) : line_(line) {}

  // Starts reading a new text; the line goes on from where it was.
  void start(wchars text) {
    text_ = text;
    position_ = 0;
    pushed_ = 0;
    failed_ = false;
  }

  // The next token, or the one given back; only the end once the text failed.
  int next();
  void push_back(int kind) { pushed_ = kind; }
  // Records a compile error at the current line, the first of the text only, and ends the text:
  // the message is formatted with the printf rules of the foundation ("%S" takes wide text).
  void fail(int code, const char* format, ...);
  // The first compile error of the text; null while there is none.
  const parse_error* error() const { return failed_ ? &error_ : nullptr; }

  // The text of the last token read (number, name, string, constant ...).
  wchars token_text() const { return token_text_.to_slice(); }
  const int& line() const { return line_; }
  // The text not read yet.
  wchars rest() const { return text_.sub(position_); }
  bool at_end() const { return position_ >= text_.length; }
  char16_t peek(size_t ahead = 0) const { return position_ + ahead < text_.length ? text_[position_ + ahead] : 0; }

  // Raw text into the token text up to the ')' that closes it (left unread), counting
  // nested parentheses when asked, or up to a '<' (consumed) when asked. Backslash escapes
  // as in strings. Answers the character that stopped it, 0 at the end of the text.
  int read_raw(bool count_parentheses, bool stop_at_angle, int& depth);
  char16_t take() { return text_[position_++]; }

private:
  void skip_space_and_comments();
  void read_quoted(char16_t quote);
  int read_number();
  int read_name(size_t start);
  void take_name_chars();
  void unescape_into(char16_t c);

  wchars text_;
  size_t position_ = 0;
  int line_;
  int pushed_ = 0;
  array<char16_t> token_text_;
  bool failed_ = false;
  parse_error error_{};
};

}  // namespace tool::eval
