// The vertical flow's height pass: the content height shared among the children's heights,
// gaps and vertical edges by their flex weights, then the children placed top to bottom.
#pragma once

namespace html {

class element;
class view;

// Returns the element's width (the layout record's content width).
int layout_vertical_flow(element& e, view* v, int h);

}  // namespace html
