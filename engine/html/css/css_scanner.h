// The CSS scanner: a cursor over wide CSS text with the current line and three token readers
// that share the character rules but not their vocabularies: selectors (and the rule level of
// sheets), declaration names (and at-rule preludes), and declaration values. Tokens are made on
// demand into one reused buffer.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

// Token codes shared by the three readers and the parsers that read them; single characters
// are their own code.
namespace css_token {
enum : int {
  error = -1,
  end = 0,
  space = 32,
  name = 256,
  hash_name = 257,          // "#" name (selector reader)
  colon_name = 258,         // ":" name
  double_colon_name = 259,  // "::" name
  dot_name = 260,           // "." name
  at_keyword = 261,
  string = 262,
  integer = 263,
  dimension = 264,
  real = 265,
  time = 266,
  angle = 267,
  resolution = 268,
  includes = 269,           // "~="
  includes_ci = 270,        // "%="
  dash_match = 271,         // "|="
  prefix_match = 272,       // "^="
  suffix_match = 273,       // "$="
  substring_match = 274,    // "*="
  equals_ci = 275,          // "=="
  url = 276,
  path = 277,
  icon = 278,
  calc = 279,
  function = 280,           // a name and "(": the arguments follow
  color = 281,
  selector = 282,
  library = 283,
  important = 284,
  variable = 285,
  attribute = 287,
};
}  // namespace css_token

class css_scanner {
public:
  // How deep the parsers reading this text may nest (blocks, :not(), function calls, "/"
  // pairs); deeper parts are skipped, so no text can exhaust the stack.
  static constexpr int max_nesting = 128;

  // The text is not owned and need not be zero-terminated.
  css_scanner(tool::wchars text, const tool::string& source_url, int first_line);
  css_scanner(const css_scanner&) = delete;
  css_scanner& operator=(const css_scanner&) = delete;

  // The selector reader. letters_only: names of letters and escapes only (the an+b notation).
  int css_next_selector_token(bool skip_space, bool letters_only = false);
  // The selector reader's attribute-name mode: a name may also begin with "@".
  int css_next_attribute_name_token();
  // The declaration-name reader: names with "!", variables and attr() names.
  int css_next_name_token();
  // The declaration-value reader: numbers with units, colours, strings, functions.
  int css_next_token();

  // The last token's text, escapes resolved; zero-terminated past its length. Empty: (null, 0).
  tool::wchars token_text();
  // Puts the cursor back where the last token began, and the line with it.
  void unread();
  // Passes over white space and then a quoted string, when one follows; true when it did.
  bool skip_quoted();
  // Passes the rest of a block without making tokens: to just past the "}" that closes depth
  // levels of braces (depth 0 or 1: the first "}" of the level), or to the end. Braces in
  // strings, in comments and after a backslash do not count; a quote right after a comment is
  // a plain character, as the declaration-name reader takes it. Returns "}" or css_token::end.
  int skip_block(int depth);
  // Moves past the first character of the set, counting lines; true with the text before it,
  // false (cursor at the end) when none follows.
  bool skip_to(tool::wchars set, tool::wchars& before);

  // A place in the text to come back to.
  struct position {
    const char16_t* cursor;
    int line;
  };
  position tell() const { return {cursor, line}; }
  void seek(position p) { cursor = p.cursor, line = p.line; }

  bool at_end() const { return cursor >= end; }
  tool::wchars rest() const { return at_end() ? tool::wchars() : tool::wchars::range(cursor, end); }

  tool::string source_url;
  int line;
  // The parsers' current nesting depth over this text.
  int nesting = 0;
  const char16_t* begin;
  const char16_t* end;
  const char16_t* cursor;
  const char16_t* token_start;

private:
  enum class name_mode { value, selector, declaration, letters, attribute };
  enum class comment { none, skipped, unterminated };

  char16_t peek(size_t ahead = 0) const { return cursor + ahead < end ? cursor[ahead] : 0; }
  size_t remaining() const { return at_end() ? 0 : size_t(end - cursor); }
  void start_token();
  char16_t skip_space();
  comment skip_comment();
  // At a "/": false when it began a comment, which was skipped; otherwise true, past the "/"
  // (or, for a comment without its end, at the end of the text).
  bool read_slash();
  bool can_start_escape() const;
  bool is_lone_hex_escape() const;
  void read_escape(bool in_string);
  bool can_start_name(name_mode mode) const;
  // Inline: names are most of what a sheet is made of.
  bool is_name_char(char16_t c, name_mode mode) const {
    if (c >= 0x80) return is_other_name_char(c, mode);
    if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') return true;
    if (mode == name_mode::letters) return false;
    if ((c >= u'0' && c <= u'9') || c == u'_' || c == u'-') return true;
    return (mode == name_mode::value && c == u'.') || (mode == name_mode::declaration && c == u'!');
  }
  bool is_other_name_char(char16_t c, name_mode mode) const;
  bool read_name(name_mode mode);
  int read_string();
  int read_number();
  int read_color();
  int read_function_like();
  bool read_raw_argument(bool nested);
  int name_with_function_check();
  void append(char16_t c) { token_.push(c); }
  void append_code_point(char32_t c);

  tool::array<char16_t> token_;
  int token_line_ = 0;
};

// Holds one level of nesting while it lives; deep() tells when the limit was passed.
class css_nesting {
public:
  explicit css_nesting(css_scanner& s) : s_(s) { ++s_.nesting; }
  ~css_nesting() { --s_.nesting; }
  css_nesting(const css_nesting&) = delete;
  css_nesting& operator=(const css_nesting&) = delete;
  bool deep() const { return s_.nesting > css_scanner::max_nesting; }

private:
  css_scanner& s_;
};

// Names and other token text as narrow strings, in the system code page the name registries
// take.
tool::string css_narrow(tool::wchars text);

}  // namespace html
