// The readings of the process module "@process" (the table is in process_module.cpp); each
// reads the process's state at the call.
#pragma once

#include "quickjs.h"

namespace qjs::process {

JSValue title(JSContext* ctx, JSValueConst self);
JSValue browser(JSContext* ctx, JSValueConst self);
// A remote document's is empty: variables carry tokens and keys.
JSValue env(JSContext* ctx, JSValueConst self);
JSValue argv(JSContext* ctx, JSValueConst self);
JSValue pid(JSContext* ctx, JSValueConst self);
JSValue cwd(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs::process
