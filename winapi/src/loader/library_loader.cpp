// Loading libraries by name: the layer's virtual modules answer the system libraries' names;
// every other name is a shared object opened by the system loader (all symbols bound at once,
// none lent to later libraries). The loads this file made are counted, so that a handle it never
// gave out is refused instead of reaching the system loader.
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "libloaderapi.h"
#include "loader/virtual_modules.h"
#include "winerror.h"

namespace {

std::mutex loads_lock;
// Shared-object handles with the number of loads not yet freed.
std::map<void*, unsigned> loads;

bool is_loaded(void* handle) {
  std::lock_guard<std::mutex> guard(loads_lock);
  return loads.count(handle) != 0;
}

HMODULE open_shared_object(const char16_t* name) {
  std::string posix;
  if (!winapi::to_posix_path(name, posix)) return winapi::fail(ERROR_MOD_NOT_FOUND, HMODULE(nullptr));
  void* handle = dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return winapi::fail(ERROR_MOD_NOT_FOUND, HMODULE(nullptr));
  std::lock_guard<std::mutex> guard(loads_lock);
  ++loads[handle];
  return static_cast<HMODULE>(handle);
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags) {
  if (!name || !*name || file || (flags & ~DWORD(LOAD_WITH_ALTERED_SEARCH_PATH)))
    return winapi::fail(ERROR_INVALID_PARAMETER, HMODULE(nullptr));
  std::string narrow = winapi::to_utf8(name);
  if (const winapi::virtual_module* module = winapi::find_module(narrow.c_str()))
    return reinterpret_cast<HMODULE>(const_cast<winapi::virtual_module*>(module));
  return open_shared_object(name);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!name) return winapi::fail(ERROR_PROC_NOT_FOUND, FARPROC(nullptr));
  void* address = nullptr;
  if (winapi::is_virtual_module(module)) {
    address = winapi::find_export(reinterpret_cast<const winapi::virtual_module*>(module), name);
  } else {
    if (!module || !is_loaded(module)) return winapi::fail(ERROR_INVALID_HANDLE, FARPROC(nullptr));
    // An ordinal names nothing in a shared object.
    if (reinterpret_cast<uintptr_t>(name) >= 0x10000) address = dlsym(module, name);
  }
  if (!address) return winapi::fail(ERROR_PROC_NOT_FOUND, FARPROC(nullptr));
  return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
  if (winapi::is_virtual_module(module)) return TRUE;
  {
    std::lock_guard<std::mutex> guard(loads_lock);
    auto found = module ? loads.find(module) : loads.end();
    if (found == loads.end()) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
    if (--found->second == 0) loads.erase(found);
  }
  dlclose(module);
  return TRUE;
}
