// The "application" object of a standalone script: the graphics layer to start with, the
// message loop, and quitting it with an exit code.
#pragma once

#include <cstdint>

#include "quickjs.h"

namespace qjs {

JSValue new_application_object(JSContext* ctx);
// The exit code of the last application.run() of the process; 0 until one returns.
int32_t standalone_exit_code();
// How many application.run() calls of the process have returned.
uint32_t standalone_loops_run();

}  // namespace qjs
