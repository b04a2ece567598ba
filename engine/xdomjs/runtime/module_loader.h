// Module names and module loading: the script engine's two module hooks (the name normaliser
// and the loader), the rules that turn a requested name into a resolved one, and the
// synchronous import that native code uses.
#pragma once

#include "quickjs.h"
#include "tool/function_ref.h"
#include "tool/text/string.h"
#include "tool/url/url.h"

namespace qjs {

// The bytes of an absolute URL, empty when there are none.
using module_bytes_reader = tool::function_ref<tool::string(tool::chars url)>;

// The resolved name of a module: built-in names ("@sys") unchanged; bare package names looked
// up under "modules/" beside the document through their package.json; anything else made
// absolute against the importing module's name, with ".js" added to a file name without an
// extension. name is the requested name after the module URL resolver; data and res names
// give the requested name as written.
tool::string resolve_module_specifier(tool::chars requested, tool::chars name, tool::chars base_name,
                                      const tool::url& document_url, module_bytes_reader read_bytes);

// The engine's hooks, installed by the runtime.
char* resolve_module_name(JSContext* ctx, const char* base_name, const char* name, void* opaque);
JSModuleDef* load_module(JSContext* ctx, const char* name, void* opaque);

// The namespace of a module imported from native code, its top-level code run inside a bounded
// loop of jobs and view work; undefined when it failed or did not finish. Never throws.
JSValue import_module_sync(JSContext* ctx, const char* specifier);

}  // namespace qjs
