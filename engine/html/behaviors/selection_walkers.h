// Looking at a selection without changing it: the elements a range touches (cell by cell in a
// multi-cell table selection), the inline elements of a range, the closest elements around the
// selection that match a selector or a tag list with attributes, and the text block that holds
// an element's inline content.
#pragma once

#include "html/behaviors/tag_tests.h"
#include "html/dom/bookmark.h"
#include "tool/function_ref.h"
#include "tool/text/slice.h"

namespace html {
class attribute_list;
class element;
class node;
class selection_ctx;
class view;
}  // namespace html

namespace html::behavior {

// Called with each element handed over; setting skip passes over the element's content.
// True stops the walk.
using element_visit = tool::function_ref<bool(element* e, bool& skip)>;

// The start's element, each element whose start the caret walk from start to end passes, then
// the end's element; true when a call answered true. Nothing for ends that are not live.
bool for_each_element_in_range(const bookmark& start, const bookmark& end, element_visit visit);

// The first inline element in flow at or above the node (its layout parents with
// use_layout_parent), or null once the climb reaches the root.
element* enclosing_inline_element(view* v, const node* n, const element* root, bool use_layout_parent);

// As for_each_element_in_range over the inline elements in flow of a range: the ends'
// enclosing inline elements stand for the ends' elements.
bool for_each_block_in_range(view* v, const bookmark& start, const bookmark& end, element_visit visit,
                             bool use_layout_parent, const element* root);

// The selection's range, or each selected cell's content by child position in the selected
// rows of a multi-cell table selection.
bool for_each_selected_range(view* v, selection_ctx& selection, element_visit visit);

// The nearest element, from an element the selection touches up to below its text block,
// with a tag of the list and the wanted attributes.
element* find_span_element(view* v, selection_ctx& selection, tag_list tags, const attribute_list& wanted);

// The closest element around the selection, below the scope, that matches the selector list;
// null also for a text that does not parse.
element* find_element_by_selector(view* v, selection_ctx& selection, element* scope, tool::wchars selector);
// Every such element once, in the order found; true when there is at least one.
bool collect_elements_by_selector(view* v, selection_ctx& selection, element* scope, tool::wchars selector,
                                  tool::array<tool::handle<element>>& out);

// The block that holds the element's inline content: the first replaced, block or cell element
// at or above it whose tag holds inline content only, the root when the climb reaches it, and
// null when the climb meets a list container first.
element* text_block_of(element* e, const element* root);

}  // namespace html::behavior
