// The declaration-name reader: property and at-rule names (which may hold "!"), variables
// written "--name" or "var(name)", and attribute declarations written "attr(name)".
#include "html/css/css_scanner.h"

namespace html {

// Turns the next piece of a declaration into a token: punctuation answers its own character, while
// a name's text waits in the scanner's token buffer. `var(x)` and `--x` both come out as a
// variable token with the text `x`. A character that fits nothing is consumed before the error is
// answered, so repeated calls still move forward.
int css_scanner::css_next_name_token() {
  for (;;) {
    skip_space();
    start_token();
    if (at_end()) return css_token::end;
    char16_t c = uint8_t(*cursor);
    switch (c) {
      case u'(': case u')': case u',': case u':': case u';': case u'{': case u'}':
        ++cursor;
        return c;
      case u'/':
        if (!read_slash()) continue;
        return c;
      case u'@': ++cursor; return read_name(name_mode::declaration) ? int(css_token::at_keyword) : int(u'@');
      default: break;
    }
    if (!read_name(name_mode::declaration)) {
      skip_char();
      return css_token::error;
    }
    tool::wchars name = token_text();
    bool is_var = name == tool::wchars(u"var");
    // The "(" must follow at once: `var (x)` stays a plain name.
    if ((is_var || name == tool::wchars(u"attr")) && peek() == u'(') {
      ++cursor;
      token_.clear();
      if (!read_name(name_mode::declaration) || peek() != u')') return css_token::error;
      ++cursor;
      return is_var ? css_token::variable : css_token::attribute;
    }
    if (name.length >= 2 && name[0] == u'-' && name[1] == u'-') {
      token_.remove_front(2);
      return css_token::variable;
    }
    return css_token::name;
  }
}

}  // namespace html
