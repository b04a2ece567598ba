// The surface as a script painter (of an element or an image) starts on it: antialiased, in a
// drawing state of its own with no layers counted, the view's surface of the paint in
// progress. When the scope ends the layers and states the painter left open are closed and
// the surface is as it was before.
#pragma once

#include "gool/graphics.h"
#include "html/view/view.h"
#include "xdomjs/values/paint_graphics_scope.h"

namespace qjs {

class painter_surface {
public:
  painter_surface(html::view* v, gool::graphics* g);
  ~painter_surface();
  painter_surface(const painter_surface&) = delete;
  painter_surface& operator=(const painter_surface&) = delete;

private:
  gool::graphics* graphics_;
  paint_graphics_scope painting_;
  bool antialiasing_ = false;
  int level_ = 0;
  int layers_ = 0;
};

}  // namespace qjs
