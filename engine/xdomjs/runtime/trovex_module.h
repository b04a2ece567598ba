// The engine's own script module, "@trovex": one export table shared by every context, built
// by the start-up registrations, and the native module each context registers over it.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registration 25 of a context: the module "@trovex".
void register_trovex_module(JSContext* ctx);

// The start-up registration of the export table.
void build_trovex_exports();
void release_trovex_exports();

}  // namespace qjs
