// DOCTYPE declarations: the text up to the closing ">", and in XML the internal subset between
// "[" and "]", whose entity declarations define names that references use later on; its other
// declarations, comments, processing instructions and parameter-entity references are passed
// over.
#include <strings.h>

#include "html/markup/markup_chars.h"
#include "html/markup/markup_scanner.h"

namespace html {

int markup_scanner::scan_doctype() {
  buffer_.clear();
  for (char16_t quote = 0;;) {
    char16_t c = read();
    if (c == 0) return t_eof;
    if (internal_subsets) {
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        // The DOCTYPE's own text is kept; declarations reuse the token buffer.
        tool::array<char16_t> head = buffer_;
        bool closed = scan_internal_subset();
        buffer_ = head;
        if (!closed) return t_eof;
        continue;
      }
    }
    if (c == '>' && quote == 0) {
      state_ = state::text;
      return t_doctype;
    }
    buffer_.push(c);
  }
}

// After "[": through the "]" that closes the subset; false when the input ends first.
bool markup_scanner::scan_internal_subset() {
  for (;;) {
    char16_t c = read();
    if (c == 0) {
      hold(0);
      return false;
    }
    if (c == ']') return true;
    if (c == '%') {
      // A parameter-entity reference: its name and ";".
      do c = read();
      while (markup_chars::is_entity_name(c));
      if (c != ';') hold(c);
    } else if (c == '<' && !scan_subset_declaration()) {
      return false;
    }
  }
}

// After "<" in the subset: one declaration, comment or processing instruction; false at the end
// of input.
bool markup_scanner::scan_subset_declaration() {
  char16_t c = read();
  if (c == '?') return scan_until(u"?>", t_pi, t_eof) == t_pi;
  if (c != '!') {
    hold(c);
    return skip_to_tag_end();
  }
  c = read();
  if (c == '-') {
    c = read();
    if (c == '-') return scan_until(u"-->", t_comment, t_eof) == t_comment;
  }
  char keyword[7];
  size_t length = 0;
  for (; (c | 0x20) >= 'a' && (c | 0x20) <= 'z' && length < sizeof keyword; c = read()) keyword[length++] = char(c);
  if (length == 6 && strncasecmp(keyword, "entity", 6) == 0 && declarer_) {
    while (markup_chars::is_space(c)) c = read();
    // General entities only: a parameter entity ("%") never reaches the document.
    if (c != '%') {
      hold(c);
      scan_entity_declaration();
      return true;
    }
  }
  hold(c);
  return skip_to_tag_end();
}

}  // namespace html
