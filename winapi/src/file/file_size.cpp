// GetFileSize: the size of the open file in two 32-bit halves.
#include "base/last_error.h"
#include "file/open_file.h"
#include "fileapi.h"

DWORD GetFileSize(HANDLE file, LPDWORD size_high) {
  auto* open = winapi::object_of_kind<winapi::open_file>(file);
  if (!open) return INVALID_FILE_SIZE;
  uint64_t size;
  if (!open->size(size)) return INVALID_FILE_SIZE;
  if (size_high) *size_high = DWORD(size >> 32);
  winapi::set_last_error(0);
  return DWORD(size);
}
