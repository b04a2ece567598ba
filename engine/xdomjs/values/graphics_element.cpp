// The element drawn for a Graphics2D object through the element drawing of the painting passes;
// inside a painter of the element or of a descendant, without script painters.
#include "xdomjs/values/graphics_element.h"

#include "xdomjs/values/element_painter.h"

namespace qjs {

void draw_element_for_script(html::view* v, gool::graphics& g, html::element& e, gool::point origin) {
  html::element_handle hold(&e);
  nested_drawing_scope without_painters(&e);
  e.update_state_styles(v);
  html::ensure_element_layout(&e, v);
  e.draw(v, &g, origin, true);
}

}  // namespace qjs
