// Lookups the block structure edits share: the block a node stands in, whether two positions
// name the same caret place, the outermost of nested elements, and a two-position range widened
// across the edge between two text blocks so that deleting it joins them.
#pragma once

#include "html/dom/element.h"

namespace html::behavior {

// The nearest ancestor-or-self of the node's element laid out as a block-level box; with
// text_block, the climb goes through the layout parents and also stops at the text block (a
// generated one included) that lays the node out.
element* enclosing_block(view* v, const node* n, bool text_block);
// Live, at or after the node's first item and at or before its end.
bool within_its_node(const bookmark& b);
// The same node and caret offset, whichever form the after flag takes.
bool same_place(const bookmark& a, const bookmark& b);
// Of nested elements only the outermost remain, in their order.
void drop_nested(element_list& elements);
// The nearest block of an element the range touches when it lies strictly inside the
// container, else null.
element* block_inside(view* v, element* e, const element* container);
// Those blocks of the elements the range touches, the outermost only, in document order.
element_list blocks_in_range(view* v, const bookmark& start, const bookmark& end, const element* container);
// The text blocks (generated ones included) that the range touches, each once, in document
// order: the ends' own first, for a loose run has no element of its own to be handed over.
element_list text_blocks_in_range(view* v, const bookmark& start, const bookmark& end);
// When the two lie in different text blocks that both have children and neither is an atomic
// inline, a moves to the end of its block's last child and b to the start of its block's first.
void extend_across_block_edges(view* v, bookmark& a, bookmark& b);

}  // namespace html::behavior
