// The "spawn" export of "@sys": starts a child process and answers its Process object.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

JSValue spawn(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs::uv
