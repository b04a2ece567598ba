// The script class "URL": a parsed URL whose parts scripts read (some of them write), with the
// file-oriented parts (file name, folder, extension, a MIME type guessed from the extension) and
// the statics "fromPath" and "toPath" between file-system paths and "file://" URLs.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class in the context: its prototype, and the constructor "URL" (new only,
// length 2) with the statics, defined on the global object configurable only.
void register_url_class(JSContext* ctx);

}  // namespace qjs
