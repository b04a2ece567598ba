// The script class "Rect" (Graphics.Rect): an immutable float rectangle {left, top, right,
// bottom} whose edges stay as given; width and height are the distances between them.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_rect_class(JSContext* ctx, JSValueConst namespace_object);

}  // namespace qjs
