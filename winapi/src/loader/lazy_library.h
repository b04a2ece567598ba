// System libraries bound on first use: the display and network libraries (and everything they
// pull in) cost a process tens of milliseconds of loading and relocation, while the null display
// and local files need neither. A library's functions live in pointers named as the library's
// own functions, declared in the namespace that calls them, so that the calls read unchanged.
#pragma once

#include <cstddef>

namespace winapi::loader {

struct lazy_symbol {
  const char* name;
  void** slot;
};

// Opens the library by its run-time file name and fills every slot; false, with every slot
// null, when the library or one of the functions is missing. Callers bind once (call_once).
bool bind_library(const char* file, const lazy_symbol* symbols, size_t count);

}  // namespace winapi::loader

// Declares a pointer named as the library function, of its type, in the current namespace.
#define VELKO_LAZY_POINTER(name) inline decltype(&::name) name = nullptr;
// A table entry for bind_library.
#define VELKO_LAZY_ENTRY(name) {#name, reinterpret_cast<void**>(&name)},
