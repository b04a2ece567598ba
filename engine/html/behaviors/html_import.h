// The structure rules of pasted HTML: where the fragment lies in the document it was parsed
// into (between the copy's "StartFragment" and "EndFragment" comments, else the whole body),
// the rows a paste at a row boundary takes, and the elements that pasted blocks and the empty
// line they replace are looked for in.
#pragma once

#include "html/dom/bookmark.h"
#include "html/dom/element.h"

namespace html {
class view;
}

namespace html::behavior {

// The fragment's first and last caret positions inside the document, its two marker comments
// removed; without markers the body's (else the document's) content. False for an empty
// fragment (the markers side by side) and an empty document.
bool find_fragment(view* v, element* d, bookmark& start, bookmark& end);
// The document's first tr, in document order, and its element siblings after it.
element_list collect_rows(element* d);
// Where blocks may go at a position inside the element: the nearest container of blocks up to
// until (a list item's or definition's list); null at the top. A check fails when a list item's
// list is until itself or missing.
element* block_container_for_blocks(element* e, const element* until);
// The nearest block or cell at or above the element, until itself when the climb reaches it.
element* nearest_block_or_cell(element* e, element* until);

}  // namespace html::behavior
