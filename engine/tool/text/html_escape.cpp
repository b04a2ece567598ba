// One pass over the text, appending each character or its reference.
#include "tool/text/html_escape.h"

#include <cstdio>

namespace tool {

namespace {

// Turns UTF-16 text into markup-ready text in one loop: named_reference is asked first, and its
// null answer sends the character on to the decimal or the plain branch.
const char16_t* named_reference(char16_t c) {
  switch (c) {
    case u'"': return u"&quot;";
    case u'&': return u"&amp;";
    case u'\'': return u"&apos;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    default: return nullptr;
  }
}

}  // namespace

ustring html_escape_w(wchars text) {
  ustring out;
  for (char16_t c : text) {
    if (const char16_t* named = named_reference(c)) {
      out += wchars(named, std::char_traits<char16_t>::length(named));
    } else if (c < 32) {
      // The longest reference is "&#31;", five characters and a terminator, so it fits.
      char digits[8];
      int n = std::snprintf(digits, sizeof digits, "&#%d;", int(c));
      for (int i = 0; i < n; ++i) out += char16_t(digits[i]);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tool
