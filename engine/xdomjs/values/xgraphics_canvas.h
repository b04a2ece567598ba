// The script graphics object of a canvas element: it draws into the canvas's bitmap, which it
// keeps across paints, so that drawing accumulates until the script clears it or the canvas
// size changes. A fresh surface over the kept bitmap is made for the first call after each paint.
#pragma once

#include "xdomjs/values/xgraphics.h"

namespace qjs {

class canvas;

class xgraphics_canvas : public xgraphics {
public:
  xgraphics_canvas(canvas* owner, html::view* view, html::element* element);

  void reset_draw_count() override { draw_count = 0; }
  // Clearing the whole bitmap before anything else is drawn drops what a recording surface
  // would replay.
  void on_clear_area(const gool::rect& area) override;
  void before_draw() override;
  // A surface over the canvas's bitmap, made of the canvas's size first when the bitmap is
  // missing or of another size; null when no bitmap of that size can be made.
  gool::graphics* ensure_graphics(JSContext* ctx) override;

  // The canvas that made it; null once the canvas is gone (a script may keep the object).
  canvas* owner;
  int32_t draw_count = 0;
};

}  // namespace qjs
