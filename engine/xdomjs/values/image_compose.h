// Image.prototype.compose: the pixels of a source Image combined into this one in place.
#pragma once

#include "quickjs.h"

namespace qjs {

// compose(source, operation, dx, dy, sx, sy, sw, sh); length 8.
JSValue image_compose(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv);

}  // namespace qjs
