// The debug module, "@debug": what a debugging client in a document's own context asks of the
// engine. One export table shared by every context, built by the start-up registrations, and
// the native module each context registers over it; its state lives in each qjs::context.
#pragma once

#include "quickjs.h"

namespace qjs::debug {

// Registration 32 of a context: the module "@debug".
void register_debug_module(JSContext* ctx);

// The start-up registration of the export table.
void build_debug_exports();
void release_debug_exports();

}  // namespace qjs::debug
