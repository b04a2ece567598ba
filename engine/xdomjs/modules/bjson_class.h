// The script class "BJSON": values packed into self-delimiting binary frames, and frames that
// arrive in pieces of any size unpacked into values handed to a callback.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class in the context (its id once per process) and defines the global
// constructor "BJSON".
void register_bjson(JSContext* ctx);

}  // namespace qjs
