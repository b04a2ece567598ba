// Applying style sets to an element: the sets named through CSS, and the sets carried by
// style-set holders.
#pragma once

#include "tool/text/string.h"

namespace html {

class document;
class element;
class matched_styles;
class style_bag;
class style_set_holder;

// The sets named through CSS, from the element's own subtree outward, looked up in the given
// bag's sets; true when one was collected.
bool collect_style_set_rules(style_bag& sets, element* e, matched_styles& out, tool::string set_name);
// The sets of the holders, from the element's outward; answers how many were collected.
int collect_holder_sets(element* e, style_set_holder* holder, document* d, matched_styles& out);

}  // namespace html
