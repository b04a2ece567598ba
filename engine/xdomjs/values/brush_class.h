// The script class "Graphics.Brush": an object holding one reference to a paint source (solid,
// gradient or tile), made only by the class's factories.
#pragma once

#include "gool/brush.h"
#include "quickjs.h"

namespace qjs {

// Stores the class as "Brush" of the Graphics constructor.
void brush_class_register(JSContext* ctx, JSValueConst graphics_ctor);
// The brush of a Brush object; null for other values.
gool::brush* brush_of(JSValueConst v);
// The gradient factories, which Graphics2D objects offer too: a linear brush from (x0, y0) to
// (x1, y1), a radial one about (x, y) of radius r, without colour stops.
JSValue brush_create_linear(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue brush_create_radial(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs
