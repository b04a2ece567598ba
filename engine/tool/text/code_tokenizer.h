// The source-code tokenizer behind syntax colouring: pulls characters one at a time from a
// source and answers one token kind per call, with the token's characters in its text. It
// knows strings, names, numbers (with units), comments, operator runs and parentheses; every
// other character is a token of its own.
#pragma once

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace tool {

class code_tokenizer {
public:
  enum token : int {
    end_of_text = 0,
    number = 256,
    number_with_unit = 257,
    string = 259,
    name = 260,
    comment = 261,
    operator_run = 262,
    open_paren = 263,
    close_paren = 264,
    string_cut = 265,  // a string that a line end cut short
    boundary = 266,    // the source's marker between runs of text
  };
  // What the source inserts between runs of text.
  static constexpr char16_t boundary_marker = 0xFFFF;

  class source {
  public:
    // The next character: 0 at the end of the text (and on every call after it), 0xFFFF
    // between runs of text.
    virtual char16_t read_next_char() = 0;

  protected:
    ~source() = default;
  };

  class observer {
  public:
    // A token starts; offset is its position relative to the source's next character (-1:
    // the character last taken from the source).
    virtual void token_start(int offset) = 0;

  protected:
    ~observer() = default;
  };

  explicit code_tokenizer(source& in) : in_(in) {}

  // The kind of the next token: a token code above, or the character itself.
  int next_token();
  // The characters of the last string, name, number or operator token (strings without
  // their quotes and escapes resolved).
  wchars text() const { return text_.to_slice(); }
  // Whether a character read past the last token waits to be read again.
  bool holds_read_ahead() const { return pushed_back_ != 0; }

  bool dash_in_names = false;  // names may contain "-"
  observer* token_observer = nullptr;

private:
  char16_t read();
  void push_back(char16_t c) { pushed_back_ = c; }
  // Takes characters while accept says so; the first other one is pushed back.
  template <class Accept>
  void take_while(Accept accept);

  int read_string(char16_t quote);
  int read_name(bool allow_dash);
  int read_number(char16_t first);
  int read_slash();
  int read_operator_run();
  void skip_comment_line();
  void skip_comment_block();

  source& in_;
  array<char16_t> text_;
  char16_t pushed_back_ = 0;
};

}  // namespace tool
