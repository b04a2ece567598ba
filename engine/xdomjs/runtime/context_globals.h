// The global functions and objects of a new script context: the document table, or the
// standalone table with the "application" object; then the runtime's global variables.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/context_registrations.h"

namespace qjs {

// Steps after the registrations: "location", "console", "data", the global table, the
// runtime's globals.
void install_context_globals(JSContext* ctx, context_kind kind);

}  // namespace qjs
