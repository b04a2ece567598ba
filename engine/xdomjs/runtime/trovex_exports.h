// The functions of the engine's script module "@trovex" (the table is in trovex_module.cpp).
#pragma once

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/text_args.h"

namespace qjs::trovex_export {

using function = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// trovex_events.cpp: document queries and subscriptions.
function select_first, select_all, on, off, once, on_global_event, off_global_event;
// trovex_text.cpp: lengths, identifiers and text.
function device_pixels, uuid, encode, decode, unicode;
// trovex_bytes.cpp: compression, digests and Base64.
function compress, decompress, md5, sha1, crc32, to_base64, from_base64;
// trovex_scripts.cpp: compilation, imports, value text, the module URL resolver and native
// extension libraries.
function compile_file, import_module, parse_value, set_module_url_resolver, load_library;

}  // namespace qjs::trovex_export
