// The event-loop library's loader calls, routed here by the linker (--wrap): names of virtual
// modules are served from the layer; every other name goes to the real loader.
#include <uv.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "loader/virtual_modules.h"

extern "C" {
// With --wrap, the linker sends a reference to __real_uv_dlopen to the library's own uv_dlopen,
// and a call of uv_dlopen to __wrap_uv_dlopen below. The match is by plain symbol name, so these
// need C linkage and exact spelling.
int __real_uv_dlopen(const char* filename, uv_lib_t* lib);
int __real_uv_dlsym(uv_lib_t* lib, const char* name, void** ptr);
void __real_uv_dlclose(uv_lib_t* lib);
const char* __real_uv_dlerror(const uv_lib_t* lib);
}

namespace {

// Frees the previous message first, so repeated failed lookups on one lib keep a single
// allocation. errmsg must therefore be null or come from malloc.
void set_error(uv_lib_t* lib, const std::string& message) {
  std::free(lib->errmsg);
  lib->errmsg = strdup(message.c_str());
}

const winapi::virtual_module* module_of(const uv_lib_t* lib) {
  return lib && winapi::is_virtual_module(lib->handle) ? static_cast<const winapi::virtual_module*>(lib->handle)
                                                       : nullptr;
}

}  // namespace

extern "C" int __wrap_uv_dlopen(const char* filename, uv_lib_t* lib) {
  if (const winapi::virtual_module* module = winapi::find_module(filename)) {
    lib->handle = const_cast<winapi::virtual_module*>(module);
    // set_error and the close call pass errmsg to free, so it has to start as null and not as
    // whatever the caller's struct held.
    lib->errmsg = nullptr;
    return 0;
  }
  return __real_uv_dlopen(filename, lib);
}

extern "C" int __wrap_uv_dlsym(uv_lib_t* lib, const char* name, void** ptr) {
  const winapi::virtual_module* module = module_of(lib);
  if (!module) return __real_uv_dlsym(lib, name, ptr);
  *ptr = winapi::find_export(module, name);
  if (*ptr) return 0;
  // An ordinal travels as a small number in the pointer itself, so it must be told apart before
  // `name` is read as a string.
  bool by_ordinal = reinterpret_cast<uintptr_t>(name) < 0x10000;
  set_error(lib, std::string(winapi::module_name(module)) + ": " +
                     (by_ordinal ? "ordinal " + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name)) +
                     " not found");
  return -1;
}

extern "C" void __wrap_uv_dlclose(uv_lib_t* lib) {
  // The real loader gets every lib whose handle is not one of the layer's modules, a null lib
  // included.
  if (!module_of(lib)) return __real_uv_dlclose(lib);
  std::free(lib->errmsg);
  lib->errmsg = nullptr;
  lib->handle = nullptr;
}

extern "C" const char* __wrap_uv_dlerror(const uv_lib_t* lib) {
  if (!module_of(lib)) return __real_uv_dlerror(lib);
  return lib->errmsg ? lib->errmsg : "no error";
}
