// Binding a lazily bound function: the library comes from the cache or is opened (and then
// cached); a failed open is not cached, and a function that is missing stays missing.
#include "tool/os/func_proxy.h"

#include <uv.h>

#include <cstdlib>

#include "tool/global_lock.h"
#include "tool/os/library_cache.h"
#include "tool/lock.h"

namespace tool {
namespace {

uv_lib_t to_uv(const library_handle& l) {
  uv_lib_t lib;
  lib.handle = l.handle;
  lib.errmsg = l.errmsg;
  return lib;
}

library_handle from_uv(const uv_lib_t& lib) { return library_handle{lib.handle, lib.errmsg}; }

}  // namespace

func_proxy_base::~func_proxy_base() {
  function = nullptr;
  library = library_handle{};
}

bool func_proxy_base::bind() {
  auto_lock guard(global_lock());
  if (tried) return function != nullptr;
  tried = 1;
  auto& cache = library_cache();
  if (!cache.find(library_name, library)) {
    uv_lib_t opened;
    if (uv_dlopen(library_name.c_str(), &opened) != 0) {
      uv_dlclose(&opened);  // frees the error text; there is no library to close
      return false;
    }
    library = from_uv(opened);
    cache(library_name) = library;
  }
  uv_lib_t lookup = to_uv(library);
  if (library.handle && uv_dlsym(&lookup, function_name.c_str(), &function) != 0) {
    std::free(lookup.errmsg);  // this copy's own error text; the cached record keeps none
    function = nullptr;
    library = library_handle{};
  }
  return function != nullptr;
}

}  // namespace tool
