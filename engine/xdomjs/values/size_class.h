// The script class "Size" (Graphics.Size): an immutable float extent; negative sizes stay as
// given until "normalize".
#pragma once

#include "quickjs.h"

namespace qjs {

void register_size_class(JSContext* ctx, JSValueConst namespace_object);

}  // namespace qjs
