// The global constructor "Graphics" (script class "Graphics2D"), which also serves as the
// namespace of the graphics classes that hang their constructors on it.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class in the context and the classes on its namespace: Color, Rect, Point and
// Size.
void register_graphics(JSContext* ctx);

}  // namespace qjs
