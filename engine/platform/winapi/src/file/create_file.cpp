// CreateFileW for existing files: the POSIX open, then the sharing check against the other
// opens of the same file. Folders are refused as on Windows without backup semantics.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "file/open_file.h"
#include "fileapi.h"
#include "winerror.h"

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD, HANDLE) {
  if (!path || !*path) return winapi::fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (disposition != OPEN_EXISTING) return winapi::fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  std::string posix;
  if (!winapi::to_posix_path(path, posix)) return INVALID_HANDLE_VALUE;

  int mode = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
  int descriptor = open(posix.c_str(), mode | O_CLOEXEC);
  if (descriptor < 0) {
    winapi::set_last_error_from_errno();
    return INVALID_HANDLE_VALUE;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(descriptor);
    return winapi::fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }
  auto share = winapi::enter_share(status.st_dev, status.st_ino, access, share_mode);
  if (!share) {
    close(descriptor);
    return INVALID_HANDLE_VALUE;
  }
  return winapi::open_handle(new winapi::open_file(descriptor, std::move(share)));
}
