// The cached element layer ("layer: force"): the element's content pass rendered into a bitmap
// kept in its layout data and drawn from there. The layer's implementation installs its painter;
// without one the content pass draws directly.
#pragma once

#include "gool/geom.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class view;

class cached_layer_painter {
public:
  virtual ~cached_layer_painter() = default;
  // Draws the element's content pass through its cached bitmap; false leaves it to be drawn
  // directly (no bitmap could be made).
  virtual bool draw_content_pass(view* v, gool::graphics* gx, element* e, gool::point origin, bool hooks) = 0;
};

// The process's painter (installed once at start-up, before any window paints); null for none.
void set_cached_layer_painter(cached_layer_painter* painter);
cached_layer_painter* get_cached_layer_painter();

}  // namespace html
