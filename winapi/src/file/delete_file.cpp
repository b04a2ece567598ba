// DeleteFileA: removes a file (not a folder), the path given as the Windows layer reads paths.
#include <unistd.h>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "fileapi.h"
#include "winerror.h"

BOOL DeleteFileA(LPCSTR path) {
  if (!path) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::string posix;
  if (!winapi::to_posix_path(winapi::to_utf16(path), posix)) return FALSE;
  if (unlink(posix.c_str()) != 0) {
    winapi::set_last_error_from_errno();
    return FALSE;
  }
  return TRUE;
}
