// Moving an element one level up the structure: a list item, a definition-list entry or a
// block quote's child out of its container, taking the tag that fits its new place, and a
// block out of a container of a given tag. Every change is recorded in the caller's action;
// nothing is committed here. Each answers the moved element, or null when nothing was done.
#pragma once

#include "html/behaviors/editing_actions.h"
#include "html/dom/element.h"

namespace html::behavior {

element_handle outdent_item(view* v, editing_ctx& ctx, action* a, element_handle item);
// outdent_item where the item stands in such a container: an li in a list, a dt or dd in a
// dl, any child of a blockquote; null elsewhere.
element_handle outdent_if_nested(view* v, editing_ctx& ctx, action* a, element_handle item);
// Out of its parent, which becomes a p's place when it has the tag; a block that has the tag
// itself becomes a p where it stands.
element_handle lift_block(view* v, editing_ctx& ctx, action* a, element_handle block, uint32_t tag);

// No next element sibling, and no next node but blank text; the first likewise backwards.
bool is_last_significant_child(const element* e);
bool is_first_significant_child(const element* e);

}  // namespace html::behavior
