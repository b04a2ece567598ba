// The order in which a stack lays its children on top of each other: by z-index, and at equal
// z-index by their place in the document, later above earlier. Drawing walks the list front to
// back, hit testing back to front.
#pragma once

#include <cstdint>

#include "html/dom/element.h"

namespace html {

// The sort key of a stack child: its z-index (unset counts as 0, kept within 16 bits) above its
// position among its parent's children.
int64_t stack_order_key(view* v, element* child);
// Brings the children's styles up to date and sorts them by their keys.
void order_stack_children(view* v, element_list& children);

}  // namespace html
