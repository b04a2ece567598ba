// The runner's own URLs: "res:" names a resource of the runner's executable, "this://app/" an
// item of the application archive. Windows ask through the host callback; standalone scripts
// through the global resource loader.
#pragma once

#include <string>

#include "runner/api.h"
#include "tool/text/slice.h"

namespace trovex {

// Opens a copy of the bytes as the application archive, closing the one open before; the copy
// is kept for the rest of the run. False when they are no archive (and none is open then).
bool open_app_archive(tool::bytes bytes);
// The item at the path ("//" before it is dropped); empty when it or the archive is missing.
tool::bytes app_archive_find(tool::wchars path);
// The global resource loader of script mode: 1 with the item of a "this://app/" URL, else 0.
int32_t load_app_resource(const trovex_wchar* url, const uint8_t** data, uint32_t* length);

// A "res:" text split into a resource name and type.
struct resource_name {
  std::u16string name;
  std::u16string type;  // empty for the HTML type
};
// After an optional second "res:" and then "//", the name is what comes before the last ".",
// the type what follows it; no "." or the type "HTM" or "HTML" (in any case) mean the HTML
// type. At most 260 characters are read. False for an empty text.
bool split_resource_name(tool::wchars text, resource_name& out);
// The bytes of the runner's own resource named by a "res:" text; false when it has none.
bool load_exe_resource(tool::wchars text, tool::bytes& out);

// The answer to a load-data notification: the bytes of a runner URL are handed back in the
// record (0), a runner URL that names nothing fails the request (1), other URLs are the
// engine's (0).
uint32_t serve_runner_url(trovex_load_data& record);

}  // namespace trovex
