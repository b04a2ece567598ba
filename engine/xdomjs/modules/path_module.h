// The path module, "@path": path text split, composed, joined, normalised and related, with no
// file-system access. Paths it builds use "/"; its "sep" is the Windows separator. One export
// table shared by every context, built by the start-up registrations, and the native module
// each context registers over it.
#pragma once

#include "quickjs.h"

namespace qjs::path {

// Registration 26 of a context: the module "@path".
void register_path_module(JSContext* ctx);

// The start-up registration of the export table.
void build_path_exports();
void release_path_exports();

}  // namespace qjs::path
