// GetFullPathNameW: lexical resolution against the current directory, '/' separators.
#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "base/wide_buffer.h"
#include "fileapi.h"
#include "winerror.h"

DWORD GetFullPathNameW(LPCWSTR path, DWORD buffer_length, LPWSTR buffer, LPWSTR* file_part) {
  if (!path || !*path) return winapi::fail(ERROR_INVALID_NAME, DWORD(0));
  std::u16string absolute;
  if (!winapi::absolute_path(path, absolute)) return 0;
  DWORD written = winapi::copy_or_measure(absolute, buffer, buffer_length);
  // A result not below buffer_length is the size needed and not a copied path, so there is no name
  // in the buffer to point at.
  if (file_part && written < buffer_length) {
    // For "/a/b" the name starts at 3; for a path ending in '/' the index equals the size and the
    // result is null.
    size_t name = absolute.rfind(u'/') + 1;
    *file_part = name < absolute.size() ? buffer + name : nullptr;
  }
  return written;
}
