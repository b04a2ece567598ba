// What the blocks' and flows' rows and columns share: the layout children by index, the extent
// of children's margin boxes along an axis and the child under a point of the content.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/dom/element.h"

namespace html {

class view;

// The layout children of a block record; empty for other records.
const element_list& rows_columns_children(const element& e);
// The child at the index; null outside the children.
element* rows_columns_child(const element_list& children, int32_t index);
// The extent (start, end) of one child's margin box along the axis (0 x, 1 y) in its
// container's content coordinates; false without the document's view.
bool margin_extent(const element& container, element& child, int axis, int32_t& a, int32_t& b);
// The extent (start, end) of the children's margin boxes along the axis (0 x, 1 y) in their
// container's content coordinates, merged from the last child to the first: an empty range
// takes the child's, a non-empty child range widens it. False without the document's view.
bool merged_margin_extent(const element& container, const element_list& children, int axis, int32_t& a, int32_t& b);
// The index among e's layout children of the child under the content point: the element found
// there, followed up its layout parents to e's child. False when there is none.
bool layout_child_under(element& e, view* v, gool::point p, int32_t& index);

}  // namespace html
