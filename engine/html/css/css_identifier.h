// Text written into selectors as CSS identifiers, so that a name taken from outside the style
// sheet (a class, an attribute value) selects exactly itself whatever characters it holds.
#pragma once

#include "tool/text/string.h"

namespace html {

// Appends the name as one identifier: a leading digit (also after a leading "-"), a lone "-",
// ASCII punctuation and controls are escaped; NUL becomes U+FFFD. Empty text appends nothing.
void append_css_identifier(tool::ustring& out, tool::wchars name);

}  // namespace html
