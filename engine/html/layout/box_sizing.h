// Sizing an element's box to an outer size within its parent, with its alignment in the room
// left; the layout kinds give these their bodies, until then they change nothing.
#pragma once

namespace html {

class element;
class view;

void size_box_width(view* v, element* e, int outer_width, int alignment);
void size_box_height(view* v, element* e, int outer_height, int alignment);

}  // namespace html
