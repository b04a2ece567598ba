// The CSS script lexer: white space and comments, numbers with units and durations, strings
// and char literals, names and keywords, constants, and the one- and two-character operators.
#include "tool/eval/lexer.h"

#include <cstdarg>
#include <utility>

#include "tool/format/format.h"
#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"

namespace tool::eval {
namespace {

// Turns style script text into token kinds, one per call of next(), with the text of names,
// numbers, strings and constants left in token_text_. next() first answers a token given back,
// then skips blanks, then picks a reader by the first character, or by the second too. The readers
// share position_ and line_, so whatever they consume stays consumed. The first error moves
// position_ to the end of the text, and from then on callers see t_eof and can find the cause
// through error().
bool is_letter(char16_t c) { return ascii::is_letter(c) || (c >= 0x80 && is_alpha(c)); }
// A '-' or a digit may continue a name, so "a-1" is one name while "a - 1" is three tokens. next()
// is stricter about the first character.
bool is_name_char(char16_t c) { return is_letter(c) || ascii::is_digit(c) || c == '$' || c == '-' || c == '_'; }

struct keyword {
  const char16_t* text;
  int kind;
};
// The words "and" and "or" give the same kinds as "&&" and "||", so a parser can't tell the
// spellings apart by kind.
const keyword keywords[] = {{u"true", t_true},     {u"false", t_false}, {u"null", t_null}, {u"cancel", t_cancel},
                            {u"self", t_self},     {u"return", t_return}, {u"like", t_like}, {u"and", t_and},
                            {u"or", t_or}};

struct two_char_operator {
  char16_t first, second;
  int kind;
};
const two_char_operator two_char_operators[] = {{'&', '&', t_and}, {'|', '|', t_or}, {'.', '.', t_range},
                                                {':', ':', t_property}, {'<', '=', t_le}, {'>', '=', t_ge},
                                                {'=', '=', t_eq}, {'!', '=', t_ne}, {'-', '>', t_arrow}};

const char16_t single_char_tokens[] = u"#%()*+,;?[]{}^!&|.:<>=-/";

}  // namespace

// For a single-character kind the result points into the caller's buffer, so it lives no longer
// than that buffer; the other results are literals.
const char16_t* token_name(int kind, char16_t (&buffer)[2]) {
  switch (kind) {
    case t_eof: return u"<eof>";
    case t_number: return u"number";
    case t_length: return u"length";
    case t_string: return u"string";
    case t_char: return u"char";
    case t_const: return u"const";
    case t_name: return u"name";
    case t_true: return u"true";
    case t_false: return u"false";
    case t_null: return u"null";
    case t_cancel: return u"cancel";
    case t_self: return u"self";
    case t_arrow: return u"->";
    case t_le: return u"<=";
    case t_ge: return u">=";
    case t_eq: return u"==";
    case t_ne: return u"!=";
    case t_function: return u"@(";
    case t_and: return u"&&";
    case t_or: return u"||";
    case t_return: return u"return";
    case t_property: return u"::";
    case t_range: return u"..";
    case t_duration: return u"duration";
    case t_angle: return u"angle";
    case t_like: return u"like";
    default: break;
  }
  if (kind > 0 && kind < 256) {
    buffer[0] = char16_t(kind);
    buffer[1] = 0;
    return buffer;
  }
  return u"<?>";
}

void lexer::skip_space_and_comments() {
  while (position_ < text_.length) {
    char16_t c = text_[position_];
    if (c == '\n') ++line_;
    if (is_space(c)) {
      ++position_;
    } else if (c == '/' && peek(1) == '/') {
      while (position_ < text_.length && text_[position_] != '\n') ++position_;
    } else if (c == '/' && peek(1) == '*') {
      position_ += 2;
      while (position_ < text_.length && !(text_[position_] == '*' && peek(1) == '/')) {
        if (text_[position_] == '\n') ++line_;
        ++position_;
      }
      // A comment that is still open at the end of the text would step past it, so the position is
      // clamped to the length.
      position_ = position_ + 2 > text_.length ? text_.length : position_ + 2;
    } else {
      return;
    }
  }
}

// Takes a second character from the text when c is a backslash, so the caller's loop doesn't see
// the escaped one: \" doesn't end a string and \) doesn't end raw text. An unknown escape gives
// the character itself, and a backslash that ends the text is dropped.
void lexer::unescape_into(char16_t c) {
  if (c == '\\' && position_ < text_.length) {
    char16_t e = take();
    token_text_.push(e == 'n' ? u'\n' : e == 'r' ? u'\r' : e == 't' ? u'\t' : e);
  } else if (c != '\\') {
    token_text_.push(c);
  }
}

void lexer::read_quoted(char16_t quote) {
  while (position_ < text_.length) {
    char16_t c = take();
    if (c == quote) return;
    if (c == '\n') ++line_;
    unescape_into(c);
  }
}

// depth belongs to the caller and isn't reset here, so reading can resume after a '<' with the
// nesting intact. With counting on and depth 0, "a(b)c)" stops at the last ')' with "a(b)c" as the
// token text.
int lexer::read_raw(bool count_parentheses, bool stop_at_angle, int& depth) {
  token_text_.resize(0);
  while (position_ < text_.length) {
    char16_t c = peek();
    if (c == ')' && depth == 0) return ')';
    if (stop_at_angle && c == '<') {
      ++position_;
      return '<';
    }
    ++position_;
    if (count_parentheses) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (c == '\n') ++line_;
    unescape_into(c);
  }
  return 0;
}

// Letters, '%', '#' and '*' make the number a length, but an 's' ends it at once as a duration.
// "10px" is a length, "2s" gives "2" and "10ms" gives "10m", which duration_literal reads as
// milliseconds. A '.' followed by another '.' is left alone, so "1..5" reads as 1, the range
// operator and 5.
int lexer::read_number() {
  size_t start = position_;
  bool dot = false, unit = false;
  while (position_ < text_.length) {
    char16_t c = text_[position_];
    if (ascii::is_digit(c)) {
      ++position_;
    } else if (c == '.' && !dot && !unit && peek(1) != '.') {
      dot = true;
      ++position_;
    } else if (c == 's') {
      token_text_.append(text_.start + start, position_ - start);
      ++position_;
      return t_duration;
    } else if (ascii::is_letter(c) || c == '%' || c == '#' || c == '*') {
      unit = true;
      ++position_;
    } else {
      break;
    }
  }
  token_text_.append(text_.start + start, position_ - start);
  return unit ? t_length : t_number;
}

void lexer::take_name_chars() {
  while (position_ < text_.length && is_name_char(text_[position_])) ++position_;
}

int lexer::read_name(size_t start) {
  take_name_chars();
  wchars name = text_.sub(start, position_ - start);
  token_text_.append(name);
  for (const keyword& k : keywords)
    if (name == wchars(k.text)) return k.kind;
  return t_name;
}

// Later errors are ignored because they tend to follow from the first. line_ counts from 0, hence
// the + 1, and the source name is left empty here.
void lexer::fail(int code, const char* format, ...) {
  if (failed_) return;
  va_list arguments;
  va_start(arguments, format);
  error_ = parse_error{code, vformat(format, arguments), string(), line_ + 1};
  va_end(arguments);
  failed_ = true;
  position_ = text_.length;
  pushed_ = 0;
}

int lexer::next() {
  if (failed_) return t_eof;
  // Zero means nothing was given back, so giving back t_eof has no effect. token_text_ isn't
  // touched, so it still belongs to the token given back.
  if (pushed_) return std::exchange(pushed_, 0);
  token_text_.resize(0);
  skip_space_and_comments();
  if (position_ >= text_.length) return t_eof;
  size_t start = position_;
  char16_t c = take();
  char16_t n = peek();
  if (c == '"') {
    read_quoted('"');
    return t_string;
  }
  if (c == '\'') {
    read_quoted('\'');
    return t_char;
  }
  if (ascii::is_digit(c)) {
    --position_;
    return read_number();
  }
  // This test must come before the operators: "-x" and "--x" are names, while "->" and "-5" fall
  // through and start with an operator.
  if (c == '-' && (n == '-' || is_letter(n))) return read_name(start);
  if (c == '@') {
    if (n == '(') {
      ++position_;
      return t_function;
    }
    take_name_chars();
    // The '@' is left out of the token text.
    token_text_.append(text_.sub(start + 1, position_ - start - 1));
    return t_const;
  }
  if (is_letter(c) || c == '$' || c == '_') return read_name(start);
  // Pairs are tried before single characters, or "<=" would come out as '<' and '='.
  for (const two_char_operator& o : two_char_operators)
    if (c == o.first && n == o.second) {
      ++position_;
      return o.kind;
    }
  for (const char16_t* s = single_char_tokens; *s; ++s)
    if (c == *s) return c;
  fail(1, "unknown character with code 0x%x", unsigned(c));
  return t_eof;
}

}  // namespace tool::eval
