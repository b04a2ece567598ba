// Where a Graphics2D object paints an element ("draw" of an Element): the element's own drawing
// on the script's surface. Inside a painter of that element or of a descendant it is drawn
// without script painters, so that a painter drawing its own element ends.
#pragma once

#include "gool/geom.h"
#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace qjs {

// The element with its style resolved and laid out, its content origin at the point.
void draw_element_for_script(html::view* v, gool::graphics& g, html::element& e, gool::point origin);

}  // namespace qjs
