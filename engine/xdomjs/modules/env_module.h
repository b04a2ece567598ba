// The environment module, "@env": where scripts run (language, user, machine, system, the home
// folder and the standard folders), environment variables, the argument list, and starting
// documents and programs. One export table shared by every context, built by the start-up
// registrations, and the native module each context registers over it.
#pragma once

#include "quickjs.h"

namespace qjs::env {

// Registration 29 of a context: the module "@env".
void register_env_module(JSContext* ctx);

// The start-up registration of the export table.
void build_env_exports();
void release_env_exports();

}  // namespace qjs::env
