// GetFinalPathNameByHandleW: the path the kernel holds for the descriptor behind the handle.
// Paths here are POSIX paths, which the layer's path rules accept as they are.
#include <unistd.h>

#include <string>

#include "base/last_error.h"
#include "base/text.h"
#include "base/wide_buffer.h"
#include "fileapi.h"
#include "kernel/kernel_object.h"
#include "winerror.h"

DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR buffer, DWORD length, DWORD flags) {
  winapi::kernel_object* object = winapi::object_of(file);
  if (!object) return 0;
  if (flags != 0) return winapi::fail(ERROR_INVALID_PARAMETER, DWORD(0));
  int descriptor = object->descriptor();
  if (descriptor < 0) return winapi::fail(ERROR_INVALID_HANDLE, DWORD(0));
  std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  std::string target(4096, '\0');
  ssize_t size = readlink(link.c_str(), target.data(), target.size());
  if (size < 0) {
    winapi::set_last_error_from_errno();
    return 0;
  }
  target.resize(size_t(size));
  return winapi::copy_or_measure(winapi::to_utf16(target), buffer, length);
}
