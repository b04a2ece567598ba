// The empty nodes that answer for the prototype objects of Element, Node and Text, so that a
// member read through a prototype itself (a debugger listing it) works on an empty node instead
// of failing. One set per thread, as the nodes belong to their thread's scripts; members that
// change a node leave them as they are.
#pragma once

#include "html/dom/element.h"
#include "html/dom/text.h"

namespace qjs {

html::element* element_proto();
html::comment* node_proto();
html::text* text_proto();
bool is_placeholder(const html::node* n);

}  // namespace qjs
