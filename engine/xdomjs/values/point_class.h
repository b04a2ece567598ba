// The script class "Point" (Graphics.Point): an immutable float coordinate pair.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_point_class(JSContext* ctx, JSValueConst namespace_object);

}  // namespace qjs
