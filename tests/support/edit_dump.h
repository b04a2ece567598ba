// A document subtree as text, for tests of edits that must give back a tree exactly: one line
// per node, indented two spaces a level. An element is its tag name and its attributes in
// order (name="value"); a text node its UTF-16 units in quotes, printable ASCII as is and every
// other unit as \uXXXX (so a no-break space reads \u00a0 and a lone surrogate stays visible);
// a comment the same after "!". The box tree would hide how text is split into nodes.
#pragma once

#include <string>

namespace html {
class node;
}

std::string edit_dump(const html::node* root);
