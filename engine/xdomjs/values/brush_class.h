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

}  // namespace qjs
