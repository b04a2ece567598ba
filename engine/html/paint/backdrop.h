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

// Where the backdrop of e is drawn from: the first containing block up from e with an opaque
// background, a partial opacity or a filter of its own, else the last one reached (the view's
// root without any). Null when an ancestor with opacity 0 hides the backdrop.
element* backdrop_root(view* v, element* e);

}  // namespace html
