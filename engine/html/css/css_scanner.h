// The CSS scanner: a cursor over CSS text with the current line and three token readers that
// share the character rules but not their vocabularies: selectors (and the rule level of
// sheets), declaration names (and at-rule preludes), and declaration values. The text is read
// as UTF-8, so that a sheet of bytes needs no wide copy; tokens are made wide on demand into
// one reused buffer. Wide text is read through a UTF-8 copy in which a lone surrogate keeps its
// three-byte form, so its tokens come out as they went in; the character rules see what they
// would see in the wide text (a character past U+FFFF as its high surrogate).
#pragma once

#include <concepts>
#include <cstdint>

#include "html/css/css_token_buffer.h"
#include "html/css/rule_texts.h"
#include "html/css/shared_texts.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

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

  // Wide text is copied into UTF-8 for the scanner's life.
  css_scanner(tool::wchars text, const tool::string& source_url, int first_line);
  // UTF-8 text, not owned and not zero-terminated, is read in place; bytes with faults or a
  // leading byte-order mark are read through a copy decoded as the engine decodes UTF-8 (a
  // fault gives U+FFFD, the mark is dropped).
  // (A template, so that wide text never converts to bytes.)
  template <class T>
    requires std::same_as<T, tool::bytes>
  css_scanner(T utf8, const tool::string& source_url, int first_line) : source_url(source_url), line(first_line),
                                                                      token_line_(first_line) {
    read_utf8(utf8);
  }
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
  // Moves past the first character of the (ASCII) set, counting lines; true with the text
  // before it, which lasts until the next skip_to; false (cursor at the end) when none follows.
  bool skip_to(tool::wchars set, tool::wchars& before);
  // The wide form of text the scanner reads (UTF-8, lone surrogates in their three-byte form).
  static tool::ustring wide_text(tool::chars text);
  // The store of the selector texts read from this text, made with the first.
  const tool::handle<rule_texts>& selector_texts();
  // The last token's text as a string shared with its other readings in selectors.
  tool::ustring shared_token_text() { return shared_texts_.of(token_text()); }
  // The same in the system code page (type names).
  tool::string shared_narrow_token_text();
  // What each name read as a declared value stood for, where that is a plain value that any
  // reading of the name may share.
  text_table<tool::ustring, tool::value>& name_values() { return name_values_; }

  // A place in the text to come back to.
  struct position {
    const char* cursor;
    int line;
  };
  position tell() const { return {cursor, line}; }
  void seek(position p) { cursor = p.cursor, line = p.line; }

  bool at_end() const { return cursor >= end; }
  // The UTF-8 text still to read.
  tool::chars rest() const { return at_end() ? tool::chars() : tool::chars::range(cursor, end); }

  tool::string source_url;
  int line;
  // The parsers' current nesting depth over this text.
  int nesting = 0;
  const char* begin;
  const char* end;
  const char* cursor;
  const char* token_start;

private:
  enum class name_mode { value, selector, declaration, letters, attribute };
  enum class comment { none, skipped, unterminated };

  // The byte ahead (a character when below 0x80), 0 past the end.
  char16_t peek(size_t ahead = 0) const { return cursor + ahead < end ? uint8_t(cursor[ahead]) : 0; }
  // The bytes left.
  size_t remaining() const { return at_end() ? 0 : size_t(end - cursor); }
  // Whether more than n UTF-16 units are left, as the wide text would count them.
  bool units_left_over(size_t n) const;
  static size_t char_length(char lead) {
    uint8_t b = uint8_t(lead);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  }
  static char32_t decode(const char* p) {
    uint8_t b = uint8_t(p[0]);
    if (b < 0x80) return b;
    if (b < 0xE0) return char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
    if (b < 0xF0) return char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
  }
  // The wide unit the character at p begins with: what the character rules test.
  static char32_t unit_at(const char* p) {
    char32_t c = decode(p);
    return c < 0x10000 ? c : 0xD800 + ((c - 0x10000) >> 10);
  }
  bool is_alpha_at(const char* p) const;
  void skip_char() { cursor += char_length(*cursor); }
  void own_wide(tool::wchars text);
  void read_utf8(tool::bytes utf8);
  // Inline: every token begins here.
  void start_token() {
    token_.clear();
    token_start = cursor;
    token_line_ = line;
  }
  // Inline for the common token that no space precedes.
  char16_t skip_space() {
    if (cursor < end && uint8_t(*cursor) > 0x20 && uint8_t(*cursor) < 0x80) return uint8_t(*cursor);
    return skip_space_run();
  }
  char16_t skip_space_run();
  // Whether the character at the cursor is white space.
  bool at_space() const;
  comment skip_comment();
  // At a "/": false when it began a comment, which was skipped; otherwise true, past the "/"
  // (or, for a comment without its end, at the end of the text).
  bool read_slash();
  bool can_start_escape() const;
  bool is_lone_hex_escape() const;
  void read_escape(bool in_string);
  bool can_start_name(name_mode mode) const;
  bool is_other_name_char(char32_t c, name_mode mode) const;
  bool read_name(name_mode mode);
  // read_name's general step: escapes, characters past ASCII and names of any length.
  bool read_long_name(name_mode mode);
  // The one byte past letters, digits, "_" and "-" that continues a name of the mode ("a" when
  // none does).
  static char extra_name_byte(name_mode mode) {
    return mode == name_mode::value ? '.' : mode == name_mode::declaration ? '!' : 'a';
  }
  int read_string();
  int read_number();
  // read_number's step: the cursor past the number and its unit, and the token's kind.
  int number_kind();
  int read_color();
  int read_function_like();
  bool read_raw_argument(bool nested);
  int name_with_function_check();
  void append(char16_t c) { token_.push(c); }
  void append_code_point(char32_t c);
  // The character at the cursor into the token, and the cursor past it.
  void append_char();
  // The text between two places, made wide, into the token.
  void append_text(const char* from, const char* to);

  tool::array<char> own_;
  css_token_buffer token_;
  css_token_buffer before_;
  tool::handle<rule_texts> selector_texts_;
  shared_texts shared_texts_;
  shared_narrow_texts shared_narrow_texts_;
  text_table<tool::ustring, tool::value> name_values_;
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

// A name in the system code page, kept on the stack when it is short ASCII, as nearly every
// one is, so that reading it makes no string.
class css_narrow_name {
public:
  explicit css_narrow_name(tool::wchars w);
  css_narrow_name(const css_narrow_name&) = delete;
  css_narrow_name& operator=(const css_narrow_name&) = delete;
  const char* c_str() const { return text_; }
  tool::chars to_slice() const { return tool::chars(text_, length_); }

private:
  char short_[64];
  tool::string long_;
  const char* text_;
  size_t length_;
};

}  // namespace html
