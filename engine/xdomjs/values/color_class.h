// The script class "Color" (Graphics.Color and the global Color): an immutable colour with
// alpha, kept as its colour word in the object's opaque word.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class with its constructor on the namespace object and on the global object.
void register_color_class(JSContext* ctx, JSValueConst namespace_object);

}  // namespace qjs
