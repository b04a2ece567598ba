// Backdrop filters: what lies behind an element is drawn again, from the nearest ancestor that
// isolates it, into a filter layer over the element's background area.
#pragma once

#include "gool/geom.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class view;

// The drawing of an element subtree at a point with its paint hooks: the drawing order's entry.
using backdrop_drawing = void (*)(view* v, element* e, gool::graphics* gx, gool::point at);
// Installed by the drawing order; without it backdrops paint nothing.
void set_backdrop_drawing(backdrop_drawing draw);

// Where the backdrop of e is drawn from: the first containing block up from e with an opaque
// background, a partial opacity or a filter of its own, else the last one reached (the view's
// root without any). Null when an ancestor with opacity 0 hides the backdrop.
element* backdrop_root(view* v, element* e);

}  // namespace html
