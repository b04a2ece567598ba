// Where native code a document names may come from: only documents of the application itself
// ("this://app/", or "file:" and "home:" documents inside the executable's folder) may name a
// library, and only by a bare file name, which is looked for in the executable's folder. A
// remote page, or any path, never reaches the system loader.
#pragma once

#include "tool/text/string.h"

namespace engine_api {

// True with the library's full path (".dll" added when the name lacks it) when a document at
// that URL may load the named library.
bool native_library_path(tool::chars document_url, tool::chars library, tool::ustring& path);
// The same for the application's own code, which has no document (a standalone script): only
// the name is checked.
bool application_library_path(tool::chars library, tool::ustring& path);

}  // namespace engine_api
