// The Process class of "@sys" and its "spawn" export.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the Process class and sets the module's "spawn"; 0 or -1.
int uv_process_register(JSContext* ctx, JSModuleDef* m);

}  // namespace qjs
