// The scanner's reading states: text, the step after "<", names, comments and other bracketed
// constructs, attributes and their values, and raw text.
#include "html/markup/markup_scanner.h"

#include <algorithm>
#include <cstring>

#include "html/markup/istream.h"
#include "html/markup/markup_chars.h"
#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"

namespace html {

namespace {

using markup_chars::is_one_of;
using markup_chars::is_space;

// Where a reference attempt inside an attribute value stops: at what ends the value.
bool ends_quoted_value(char16_t c, char16_t quote) { return c == quote; }
bool ends_unquoted_value(char16_t c, char16_t) { return is_space(c) || c == '/' || c == '>'; }
bool ends_shorthand_value(char16_t c, char16_t) { return is_space(c) || is_one_of(c, "!#(./>|"); }

bool scanner_buffer_ends_with(const tool::array<char16_t>& b, tool::wchars tail) {
  return b.length() >= tail.length && tool::wchars(b.end() - tail.length, tail.length) == tail;
}

char16_t scanner_ascii_lower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }

bool ends_with_ignoring_case(tool::wchars text, tool::wchars tail) {
  if (text.length < tail.length) return false;
  const char16_t* p = text.start + text.length - tail.length;
  for (size_t i = 0; i < tail.length; ++i)
    if (scanner_ascii_lower(p[i]) != scanner_ascii_lower(tail[i])) return false;
  return true;
}

// Where a script's text stands among the escapes of script data: "<!--" escapes it; inside,
// "<script" ended by white space, "/" or ">" begins a double-escaped run, in which the
// script's end tag is text, up to "</script" so ended; "-->" ends either.
enum class script_escape : uint8_t { none, escaped, double_escaped };

// The escape once c is read, the text ending with c.
script_escape script_escape_after(script_escape at, char16_t c, tool::wchars text) {
  static constexpr tool::wchars comment_open(u"<!--", 4), comment_close(u"-->", 3);
  static constexpr tool::wchars script_open(u"<script", 7), script_close(u"</script", 8);
  if (at == script_escape::none)
    return c == '-' && ends_with_ignoring_case(text, comment_open) ? script_escape::escaped : at;
  if (c == '>' && ends_with_ignoring_case(text, comment_close)) return script_escape::none;
  if (!is_space(c) && c != '/' && c != '>') return at;
  tool::wchars name = text.head(text.length - 1);
  if (at == script_escape::escaped && ends_with_ignoring_case(name, script_open)) return script_escape::double_escaped;
  if (at == script_escape::double_escaped && ends_with_ignoring_case(name, script_close)) return script_escape::escaped;
  return at;
}

// The bytes that continue a tag name, and those that continue an attribute name once it has
// its first character.
constexpr ascii_byte_set tag_name_bytes = [] {
  ascii_byte_set set{};
  for (int c = 0; c < 128; ++c)
    set[c] = tool::ascii::is_letter(c) || tool::ascii::is_digit(c) || c == '-' || c == '_' || c == ':';
  return set;
}();
constexpr ascii_byte_set attribute_name_bytes = [] {
  ascii_byte_set set{};
  for (int c = 1; c < 128; ++c) set[c] = true;
  for (char c : {' ', '\n', '\t', '\r', '\f', '=', '/', '>', '<', '!', '#', '(', '.'}) set[uint8_t(c)] = false;
  return set;
}();

bool scanned_name_is(const char* name, size_t length, const char* expected, bool ignore_case) {
  if (std::strlen(expected) != length) return false;
  return ignore_case ? strncasecmp(name, expected, length) == 0 : std::memcmp(name, expected, length) == 0;
}

}  // namespace

markup_scanner::markup_scanner(istream& in, entity_resolver resolver, entity_declarer declarer)
    : in_(in), resolver_(std::move(resolver)), declarer_(std::move(declarer)) {}

void markup_scanner::place_marks() {
  if (start_mark_pending) {
    start_mark_offset = int32_t(buffer_.length());
    start_mark_pending = false;
  }
  if (end_mark_pending) {
    end_mark_offset = int32_t(buffer_.length());
    end_mark_pending = false;
  }
}

void markup_scanner::take_plain_run(char16_t stop, char16_t other_stop) {
  if (held_count_ != 0) return;
  tool::bytes run = in_.take_plain_run(uint8_t(stop), uint8_t(other_stop));
  if (run.length == 0) return;
  char16_t* to = buffer_.extend(run.length);
  if (!to) return;
  for (size_t i = 0; i < run.length; ++i) to[i] = run[i];
}

void markup_scanner::take_name_run(const ascii_byte_set& set, char* name, size_t& length) {
  if (held_count_ != 0) return;
  size_t room = max_name - length;
  length += std::min(in_.copy_run_of(set, name + length, room), room);
}

int markup_scanner::next() {
  switch (state_) {
    case state::attributes: return scan_attribute();
    case state::output_shorthand: {
      set_attribute_name("name");
      buffer_.clear();
      state_ = state::attributes;
      return scan_parenthesised();
    }
    case state::text: break;
  }
  return scan_text();
}

int markup_scanner::scan_text() {
  buffer_.clear();
  char16_t c = read();
  if (c == 0) return t_eof;
  if (c == '<') return scan_tag_open();
  if (split_mode) return scan_split_run(c);
  for (;;) {
    if (start_mark_pending | end_mark_pending) place_marks();
    if (c == '&')
      scan_reference(buffer_, nullptr, 0);
    else
      buffer_.push(c);
    take_plain_run('<', '&');
    c = read();
    if (c == '<' || c == 0) {
      hold(c);
      if (c == '<') place_marks();
      return t_text;
    }
  }
}

int markup_scanner::scan_split_run(char16_t c) {
  bool space = is_space(c);
  for (;;) {
    if (!space && c == '&')
      scan_reference(buffer_, nullptr, 0);
    else
      buffer_.push(c);
    c = read();
    if (c == 0 || (!space && c == '<') || is_space(c) != space) {
      hold(c);
      return space ? t_space : t_word;
    }
  }
}

int markup_scanner::scan_tag_open() {
  if (int t = scan_plain_tag(); t != not_plain) return t;
  char16_t ch = read();
  if (ch == '?') return scan_processing_instruction();
  if (ch == '(') {
    std::memcpy(tag_name_, "output", 6);
    tag_length_ = 6;
    state_ = state::output_shorthand;
    return t_start_tag;
  }
  if (ch == '/') return scan_name(read(), true);
  if (ch == '!' || (ch < 0x80 ? tool::ascii::is_letter(ch) : tool::is_alpha(ch))) return scan_name(ch, false);
  buffer_.push('<');
  hold(ch);
  return t_text;
}

// The same outcome as scan_name's for such a tag, the character that ends the name read as
// it reads it.
int markup_scanner::scan_plain_tag() {
  tool::bytes ahead = held_count_ == 0 ? in_.plain_ahead() : tool::bytes();
  bool end_tag = ahead.length > 1 && ahead[0] == '/';
  size_t from = end_tag ? 1 : 0, n = from + 1;
  if (ahead.length <= from || !tool::ascii::is_letter(ahead[from])) return not_plain;
  while (n < ahead.length && tag_name_bytes[ahead[n]]) ++n;
  // A name that runs to the end of the source, into other characters or past the buffer is
  // read the slow way.
  if (n == ahead.length || ahead[n] - 1u >= 0x7Fu || ahead[n] == '\r' || n - from > max_name) return not_plain;
  tag_length_ = n - from;
  // Short names, nearly all, are copied as one block of sixteen bytes.
  if (tag_length_ <= 16 && ahead.length - from >= 16) std::memcpy(tag_name_, ahead.start + from, 16);
  else std::memcpy(tag_name_, ahead.start + from, tag_length_);
  in_.skip_plain(n);
  return finish_name(read(), end_tag);
}

int markup_scanner::scan_name(char16_t c, bool end_tag) {
  tag_length_ = 0;
  bool bang = c == '!';
  // An ASCII letter and the name bytes after it, as nearly every tag has, in one run.
  if (!bang && c < 0x80 && tool::ascii::is_letter(c)) {
    tag_name_[tag_length_++] = char(c);
    take_name_run(tag_name_bytes, tag_name_, tag_length_);
    c = read();
    if (c == 0 || c >= 0x80 || tag_name_bytes[c]) return scan_name_rest(c, end_tag, false);
    return finish_name(c, end_tag);
  }
  return scan_name_rest(c, end_tag, true);
}

int markup_scanner::scan_name_rest(char16_t c, bool end_tag, bool first) {
  bool bang = tag_length_ == 0 && c == '!';
  for (;; first = false) {
    if (c == 0) {
      hold(0);
      return t_error;
    }
    // ASCII, as nearly every name is, is told without the character tables.
    bool alnum = c < 0x80 ? tool::ascii::is_letter(c) || tool::ascii::is_digit(c) : tool::is_alnum(c);
    bool allowed = alnum || c == '-' || c == '_' ||
                   (first ? c == '!' : c == ':' || (bang && c == '['));
    if (!allowed) break;
    if (tag_length_ < max_name) {
      tag_name_[tag_length_++] = char(c);
      // Only the declarations and sections begin with "!".
      if (bang && !end_tag) {
        if (scanned_name_is(tag_name_, tag_length_, "!--", false)) return scan_until(u"-->", t_comment, t_comment);
        if (declarer_ && scanned_name_is(tag_name_, tag_length_, "!entity", true)) return scan_entity_declaration();
        if (scanned_name_is(tag_name_, tag_length_, "![CDATA[", false)) return scan_until(u"]]>", t_cdata, t_eof);
        if (scanned_name_is(tag_name_, tag_length_, "!doctype", true)) return scan_doctype();
      }
    }
    if (!bang) take_name_run(tag_name_bytes, tag_name_, tag_length_);
    c = read();
  }
  return finish_name(c, end_tag);
}

int markup_scanner::finish_name(char16_t c, bool end_tag) {
  if (end_tag) {
    if (c == '>') return t_end_tag;
    // White space or attributes may stand before the ">" of a named end tag.
    if (tag_length_ != 0 && (is_space(c) || c == '/')) return skip_to_tag_end() ? t_end_tag : t_error;
    hold(c);
    return t_error;
  }
  hold(c);
  state_ = state::attributes;
  return t_start_tag;
}

// An unclosed construct ends with the input: token_at_end says whether what it holds is kept.
int markup_scanner::scan_until(tool::wchars terminator, int token, int token_at_end) {
  buffer_.clear();
  char16_t last = terminator.last();
  for (;;) {
    char16_t c = read();
    if (c == 0) {
      hold(0);
      return token_at_end;
    }
    buffer_.push(c);
    if (c == last && scanner_buffer_ends_with(buffer_, terminator)) {
      buffer_.resize(buffer_.length() - terminator.length);
      state_ = state::text;
      return token;
    }
  }
}

// "<?" up to "?>", or up to the first ">" when the instruction is not closed the XML way.
int markup_scanner::scan_processing_instruction() {
  int t = scan_until(u">", t_pi, t_eof);
  if (t == t_pi && !buffer_.is_empty() && buffer_.last() == '?') buffer_.pop();
  return t;
}

// The rest of a tag up to its ">", quoted values included; false at the end of input.
bool markup_scanner::skip_to_tag_end() {
  for (char16_t quote = 0;;) {
    char16_t c = read();
    if (c == 0) {
      hold(0);
      return false;
    }
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      state_ = state::text;
      return true;
    }
  }
}

void markup_scanner::set_attribute_name(const char* name) {
  attribute_length_ = std::strlen(name);
  std::memcpy(attribute_name_, name, attribute_length_);
}

int markup_scanner::scan_attribute() {
  char16_t c = read();
  while (is_space(c)) c = read();
  attribute_length_ = 0;
  buffer_.clear();
  switch (c) {
    case 0: return t_eof;
    case '>': state_ = state::text; return t_head_end;
    case '/': {
      char16_t n = read();
      if (n == '>') {
        state_ = state::text;
        return t_empty_end;
      }
      hold(n);
      return t_error;
    }
    case '#': set_attribute_name("id"); return scan_shorthand_value();
    case '.': set_attribute_name("class"); return scan_shorthand_value();
    case '!':
    case '|': set_attribute_name("type"); return scan_shorthand_value();
    case '(': set_attribute_name("name"); return scan_parenthesised();
    default: return scan_attribute_name(c);
  }
}

int markup_scanner::scan_attribute_name(char16_t c) {
  for (;;) {
    if (c == 0) return t_eof;
    if (c == '=') return scan_attribute_value();
    if (is_space(c)) {
      do c = read();
      while (is_space(c));
      if (c == '=') return scan_attribute_value();
      hold(c);
      return t_attribute;
    }
    if (c == '/' || c == '>' || (attribute_length_ != 0 && is_one_of(c, "!#(."))) {
      hold(c);
      return t_attribute;
    }
    if (c == '<') return t_error;
    if (attribute_length_ < max_name) attribute_name_[attribute_length_++] = char(c);
    take_name_run(attribute_name_bytes, attribute_name_, attribute_length_);
    c = read();
  }
}

int markup_scanner::scan_attribute_value() {
  char16_t c = read();
  while (is_space(c)) c = read();
  if (c == '"' || c == '\'') {
    char16_t quote = c;
    for (;;) {
      take_plain_run(quote, '&');
      c = read();
      if (c == 0) return t_error;
      if (c == quote) return t_attribute;
      if (c != '&') buffer_.push(c);
      else scan_reference(buffer_, ends_quoted_value, quote);
    }
  }
  if (c == '>') {
    hold(c);
    return t_attribute;
  }
  // Unquoted: the first character is the value's whatever it is ("/x" stays a path).
  for (;;) {
    if (c == 0) return t_error;
    if (c != '&') buffer_.push(c);
    else scan_reference(buffer_, ends_unquoted_value, 0);
    c = read();
    if (is_space(c)) return t_attribute;
    if (c == '/' || c == '>') {
      hold(c);
      return t_attribute;
    }
  }
}

int markup_scanner::scan_shorthand_value() {
  for (;;) {
    char16_t c = read();
    if (c == 0) return t_error;
    if (is_space(c)) return t_attribute;
    if (is_one_of(c, "!#(./>|")) {
      hold(c);
      return t_attribute;
    }
    if (c != '&') buffer_.push(c);
    else scan_reference(buffer_, ends_shorthand_value, 0);
    if (buffer_.length() > max_name) return t_error;
  }
}

int markup_scanner::scan_parenthesised() {
  for (int depth = 1;;) {
    char16_t c = read();
    if (c == 0) return t_eof;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return t_attribute;
    buffer_.push(c);
    if (buffer_.length() > max_name) return t_error;
  }
}

void markup_scanner::read_raw_text(tool::wchars end_tag, bool script_data) {
  static constexpr tool::wchars cdata_start(u"<![CDATA[", 9), cdata_end(u"]]>", 3);
  buffer_.clear();
  bool in_cdata = false;
  script_escape escape = script_escape::none;
  for (;;) {
    char16_t c = read();
    if (c == 0) {
      hold(0);
      return;
    }
    buffer_.push(c);
    if (in_cdata) {
      if (c == '>' && scanner_buffer_ends_with(buffer_, cdata_end)) {
        buffer_.resize(buffer_.length() - cdata_end.length);
        in_cdata = false;
      }
      continue;
    }
    if (c == '[' && scanner_buffer_ends_with(buffer_, cdata_start)) {
      buffer_.resize(buffer_.length() - cdata_start.length);
      in_cdata = true;
      continue;
    }
    if (script_data) escape = script_escape_after(escape, c, buffer_.to_slice());
    if (scanner_ascii_lower(c) == scanner_ascii_lower(end_tag.last()) && ends_with_ignoring_case(buffer_.to_slice(), end_tag)) {
      // "</scripts" is text; "</script>", "</script >" and "</script/>" end it, unless a
      // double-escaped run is open, which they close instead.
      char16_t after = read();
      if ((after == '>' || is_space(after) || after == '/') && escape != script_escape::double_escaped) {
        buffer_.resize(buffer_.length() - end_tag.length);
        if (after != '>') skip_to_tag_end();
        state_ = state::text;
        return;
      }
      hold(after);
    }
  }
}

}  // namespace html
