// The program's own module handle: a fixed value that only says "this program" to the
// functions that take a module, such as LoadCursorW for the program's cursor resources.
#include "base/last_error.h"
#include "kernel/program_module.h"
#include "libloaderapi.h"
#include "winerror.h"

namespace winapi {

HMODULE program_module() {
  static char anchor;
  return reinterpret_cast<HMODULE>(&anchor);
}

}  // namespace winapi

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (name) return winapi::fail(ERROR_MOD_NOT_FOUND, HMODULE(nullptr));
  return winapi::program_module();
}
