// The script class "Graphics.Path" (also the global "Path2D"): an object holding one reference
// to a graphics path, or none when the application made no path; building methods answer a new
// object for the same path.
#pragma once

#include "gool/path.h"
#include "quickjs.h"

namespace qjs {

// Stores the class as "Path" of the Graphics constructor and as the global "Path2D".
void path_class_register(JSContext* ctx, JSValueConst graphics_ctor);
// The path of a Path object; null for other values and for a Path without one.
gool::path* path_of(JSValueConst v);
// A new Path object with a new reference to the path, or null for no path; true once made.
bool path_script_wrap(JSContext* ctx, gool::path* p, JSValue* out);

}  // namespace qjs
