// Opening a library on first use and binding its functions by name.
#include "loader/lazy_library.h"

#include <dlfcn.h>

namespace winapi::loader {

bool bind_library(const char* file, const lazy_symbol* symbols, size_t count) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  bool complete = library != nullptr;
  for (size_t i = 0; i < count && complete; ++i) {
    *symbols[i].slot = dlsym(library, symbols[i].name);
    complete = *symbols[i].slot != nullptr;
  }
  if (complete) return true;
  for (size_t i = 0; i < count; ++i) *symbols[i].slot = nullptr;
  if (library) dlclose(library);
  return false;
}

}  // namespace winapi::loader
