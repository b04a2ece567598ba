// The selector reader: white space as a token, "#", ".", ":" and "::" names, digit runs, the
// attribute operators, and the markup comment delimiters that style blocks may carry.
#include "html/css/css_scanner.h"
#include "tool/unicode/uchar_class.h"

namespace html {

namespace {

// The two-character operator that c begins with "=" after it, or 0.
int operator_token(char16_t c) {
  switch (c) {
    case u'$': return css_token::suffix_match;
    case u'%': return css_token::includes_ci;
    case u'*': return css_token::substring_match;
    case u'=': return css_token::equals_ci;
    case u'^': return css_token::prefix_match;
    case u'|': return css_token::dash_match;
    case u'~': return css_token::includes;
    default: return 0;
  }
}

}  // namespace

int css_scanner::css_next_selector_token(bool skip_space_first, bool letters_only) {
  for (;;) {
    // The space goes before start_token, so unread returns to the token itself and not to the
    // space ahead of it. Being inside the loop, this also drops space that follows a comment.
    if (skip_space_first) skip_space();
    start_token();
    if (at_end()) return css_token::end;
    char16_t c = uint8_t(*cursor);
    switch (c) {
      case u'\t':
      case u'\f':
      case u' ':
      case u'\n':
      case u'\r': skip_space(); return css_token::space;
      case u'"':
      case u'\'': return read_string();
      case u'#':
      case u'.':
        ++cursor;
        // The result is not tested here, so the kind is hash_name or dot_name whether or not a
        // name follows; after ":" and "@" it decides the token.
        read_name(name_mode::selector);
        return c == u'#' ? css_token::hash_name : css_token::dot_name;
      case u':': {
        ++cursor;
        int kind = css_token::colon_name;
        if (peek() == u':') ++cursor, kind = css_token::double_colon_name;
        return read_name(name_mode::selector) ? kind : css_token::error;
      }
      case u'@': ++cursor; return read_name(name_mode::selector) ? int(css_token::at_keyword) : int(u'@');
      case u'(': case u')': case u'+': case u',': case u'>': case u'[': case u']': case u'{': case u'}':
        ++cursor;
        return c;
      case u'-':
        // "-->" yields no token: the loop starts afresh after it.
        if (peek(1) == u'-' && peek(2) == u'>') {
          cursor += 3;
          continue;
        }
        ++cursor;
        return c;
      case u'<':
        // More than four units must be left, so a text that ends right after "<!--" gives "<" as
        // its next token.
        if (units_left_over(4) && peek(1) == u'!' && peek(2) == u'-' && peek(3) == u'-') {
          cursor += 4;
          continue;
        }
        ++cursor;
        return c;
      case u'/':
        if (!read_slash()) continue;
        return c;
      default: break;
    }
    // Digits are taken before names, so "2n+1" read with letters_only gives integer "2", name "n",
    // "+" and integer "1".
    if (c >= u'0' && c <= u'9') {
      while (cursor < end && *cursor >= '0' && *cursor <= '9') append(char16_t(*cursor++));
      return css_token::integer;
    }
    if (int op = operator_token(c)) {
      ++cursor;
      // Without "=" the character is its own token, as "*" is in "* p".
      if (peek() != u'=') return c;
      ++cursor;
      return op;
    }
    if (letters_only) {
      read_name(name_mode::letters);
      return css_token::name;
    }
    if (read_name(name_mode::selector)) return css_token::name;
    // Steps over the whole UTF-8 character, so the next token cannot begin inside one.
    skip_char();
    return css_token::error;
  }
}

int css_scanner::css_next_attribute_name_token() {
  start_token();
  if (read_name(name_mode::attribute)) return css_token::name;
  // Tested before skip_char, which reads the byte at the cursor.
  if (at_end()) return css_token::end;
  skip_char();
  return css_token::error;
}

}  // namespace html
