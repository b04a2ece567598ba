// The generated ::marker element: a small text block holding a list item's marker text (or a
// single ellipsis character), laid out and styled as a child of the item.
#pragma once

#include "html/dom/element.h"

namespace html {

// A new ::marker element parented to the item (its parent and its layout parent, outside the
// item's child list), with one text node holding the text (none for an empty text), already
// re-classed into a text block.
element_handle create_marker_element(element* item, view* v, tool::wchars text);
// Lays the marker out at its max-content width, then its max-content height.
void lay_out_marker(element* marker, view* v);

}  // namespace html
