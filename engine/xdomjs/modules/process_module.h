// The process module, "@process": the running process's title, the engine's name, its
// environment, its argument list, its id and its current folder. One export table shared by
// every context, built by the start-up registrations, and the native module each context
// registers over it.
#pragma once

#include "quickjs.h"

namespace qjs::process {

// Registration 28 of a context: the module "@process".
void register_process_module(JSContext* ctx);

// The start-up registration of the export table.
void build_process_exports();
void release_process_exports();

}  // namespace qjs::process
