// The global "navigator": the browser-style answers about the host (language, the process's user
// agent, platform, vendor) and three members browsers offer that this engine does not support.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registration 35 of a context: the object, on the global object configurable only.
void register_navigator(JSContext* ctx);

}  // namespace qjs
