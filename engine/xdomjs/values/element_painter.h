// The call of an element's script painter for one of its layers, and what keeps painters from
// drawing themselves: while an element's painter runs, drawing or snapshotting that element or
// an ancestor paints without calling script painters.
#pragma once

#include "gool/geom.h"
#include "gool/graphics.h"
#include "html/dom/element.h"
#include "quickjs.h"

namespace qjs {

// Calls the function stored under the atom on the element's script object with a Graphics2D
// over the surface, its origin the element's content origin (device pixels) and its units
// DIPs; the truthiness of its result. A painter that throws is reported and answers false;
// layers and states it leaves open are closed. False when the property holds no function.
bool call_element_painter(JSContext* ctx, html::element* e, gool::graphics* g, gool::point origin, JSAtom atom);

// Held around a drawing of the element that script asks for inside a painter: when the
// element is one whose painter runs, or an ancestor of one, no script painter is called until
// the drawing ends.
class nested_drawing_scope {
public:
  explicit nested_drawing_scope(html::element* e);
  ~nested_drawing_scope();
  nested_drawing_scope(const nested_drawing_scope&) = delete;
  nested_drawing_scope& operator=(const nested_drawing_scope&) = delete;

private:
  bool paused_ = false;
};

}  // namespace qjs
