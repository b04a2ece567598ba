// Native extension libraries: a library written against the engine's function table hands a
// script what it exports ("TrovexLibraryInit" stores it in a value record). Only the
// application's own code may load one, by a bare file name looked for in the executable's
// folder: a standalone script, or a document of the application's origin.
#pragma once

#include "quickjs.h"
#include "tool/text/slice.h"

namespace qjs {

// What the library exports, as a script value; null when the file cannot be loaded, has no
// init function or exports nothing. Throws om::type_error when this context may not load the
// library by that name. A library stays loaded once its init function ran: it may have
// handed the engine callbacks whether it exported anything or not.
JSValue load_extension_library(JSContext* ctx, tool::chars name);

}  // namespace qjs
