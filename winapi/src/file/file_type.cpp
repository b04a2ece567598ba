// GetFileType from the status of the descriptor behind the handle.
#include <sys/stat.h>

#include "base/last_error.h"
#include "fileapi.h"
#include "kernel/kernel_object.h"
#include "winerror.h"

DWORD GetFileType(HANDLE file) {
  winapi::kernel_object* object = winapi::object_of(file);
  // A handle without an object gets -1, so it ends in the same ERROR_INVALID_HANDLE as a
  // descriptor that fstat() refuses.
  int fd = object ? object->descriptor() : -1;
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return winapi::fail(ERROR_INVALID_HANDLE, DWORD(FILE_TYPE_UNKNOWN));
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  // Whatever passed the tests above counts as disk, directories included. NO_ERROR clears the last
  // error.
  return winapi::fail(NO_ERROR, DWORD(FILE_TYPE_DISK));
}
