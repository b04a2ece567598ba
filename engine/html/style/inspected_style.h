// An element's style as an inspector shows it: the rules that match it, and its used style as
// a map of property names to values, with colours and lengths turned into their CSS texts.
#pragma once

#include "tool/value/value.h"

namespace html {

class element;
class style;
class view;

// The matching rules in cascade order (type, selector, file, line and declarations), colours
// and lengths as written; an empty array for an element outside any document.
tool::value inspected_style_rules(view* v, element* e);
// The used style s of e: colours evaluated to their drawing colour, lengths in e's context.
tool::value inspected_used_style(view* v, element* e, const style& s);

}  // namespace html
