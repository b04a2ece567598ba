// Registers a native script class of the storage module in a runtime (once) and its prototype,
// made from a member table, in a context.
#pragma once

#include "quickjs.h"

namespace db::script {

void register_script_class(JSContext* ctx, JSClassID id, const char* name, JSClassFinalizer* finalizer,
                           JSClassGCMark* mark, const JSCFunctionListEntry* members, int count);

}  // namespace db::script
