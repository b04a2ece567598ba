// GetModuleFileNameW for the executable (module null): /proc/self/exe. A short buffer gets the
// truncated name, its size as the answer and ERROR_INSUFFICIENT_BUFFER, as on Windows.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/last_error.h"
#include "base/text.h"
#include "libloaderapi.h"
#include "winerror.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module) return winapi::fail(ERROR_MOD_NOT_FOUND, DWORD(0));
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length < 0) {
    winapi::set_last_error_from_errno();
    return 0;
  }
  path.resize(size_t(length));
  std::u16string wide = winapi::to_utf16(path);
  if (size == 0 || !buffer) return winapi::fail(ERROR_INSUFFICIENT_BUFFER, DWORD(0));
  if (wide.size() >= size) {
    std::copy_n(wide.begin(), size - 1, buffer);
    buffer[size - 1] = 0;
    return winapi::fail(ERROR_INSUFFICIENT_BUFFER, size);
  }
  std::copy(wide.begin(), wide.end(), buffer);
  buffer[wide.size()] = 0;
  winapi::set_last_error(ERROR_SUCCESS);
  return DWORD(wide.size());
}
