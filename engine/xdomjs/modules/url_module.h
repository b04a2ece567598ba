// The URL module, "@url": the "URL" class for scripts that import it, "parse", and the two
// conversions between file URLs and file-system paths. One export table shared by every context,
// built by the start-up registrations, and the native module each context registers over it.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registration 27 of a context: the module "@url".
void register_url_module(JSContext* ctx);

// The start-up registration of the export table.
void build_url_module_exports();
void release_url_module_exports();

}  // namespace qjs
