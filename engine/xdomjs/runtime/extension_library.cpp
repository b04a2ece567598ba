// Every call loads the file again through the system loader, which counts the loads of one
// file, and calls its init function again: nothing is kept by name.
#include "xdomjs/runtime/extension_library.h"

#include <libloaderapi.h>

#include <string>

#include "api/native_library_origin.h"
#include "api/trovex_api.h"
#include "html/dom/document.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

bool extension_path(JSContext* ctx, tool::chars name, tool::ustring& path) {
  context* c = context::of(ctx);
  if (c && c->is_standalone()) return engine_api::application_library_path(name, path);
  html::document* d = c ? c->get_document() : nullptr;
  return d && engine_api::native_library_path(d->get_url().href.to_slice(), name, path);
}

}  // namespace

JSValue load_extension_library(JSContext* ctx, tool::chars name) {
  tool::ustring path;
  if (!extension_path(ctx, name, path))
    throw om::type_error("native library '" + std::string(name.start, name.length) + "' may not be loaded here");
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return JS_NULL;
  auto init = reinterpret_cast<trovex_extension_library_init>(GetProcAddress(library, "TrovexLibraryInit"));
  if (!init) {
    FreeLibrary(library);
    return JS_NULL;
  }
  tool::value exported;
  init(trovex::get_api(), reinterpret_cast<trovex_value*>(&exported));
  if (exported.is_undefined()) return JS_NULL;
  return value_to_js(ctx, std::move(exported));
}

}  // namespace qjs
