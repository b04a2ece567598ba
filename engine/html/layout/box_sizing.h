// Sizing an element's box to an outer size within its parent, with its alignment in the room
// left; the layout kinds give these their bodies, until then they change nothing.
#pragma once

#include <cstdint>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"

namespace html {

class view;

void size_box_width(view* v, element* e, int outer_width, int alignment);
void size_box_height(view* v, element* e, int outer_height, int alignment);

// The inner borders and paddings an intrinsic width counts: resolved against the parent's size
// (the view's for a root) when the box mode of either axis puts edges inside the width, else 0.
int32_t inner_edges_width(view* v, element& e);

// The inner border and padding of one side (0 left, 1 top, 2 right, 3 bottom): the part of the
// box's edges that lies inside its content box.
inline int32_t inner_edge(const layout_data& d, int side) {
  return clamp_layout_length(int64_t(d.inner_borders[side]) + d.inner_paddings[side]);
}

// The margins, borders and paddings between the margin box and the content box: the outer
// extents less the inner edges, which lie inside the content box with the lines and children.
element::extents edges_around_content(const element& e);

// A height that leaves the box as high as its content: unset, auto, min- or max-content.
bool is_content_height(const length& h);

}  // namespace html
