// CreateFileW: the POSIX open with the disposition's creation, then the sharing check against
// the other opens of the same file, then the advisory lock that carries the share mode to other
// processes. Folders are refused as on Windows without backup semantics. A file is truncated
// only once its share has been granted.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "file/open_file.h"
#include "fileapi.h"
#include "winerror.h"

namespace {

// Direct I/O where the file system takes it; tmpfs and some others refuse it at open.
int open_descriptor(const std::string& path, int flags, bool unbuffered) {
  if (unbuffered) {
    int descriptor = open(path.c_str(), flags | O_DIRECT, 0666);
    if (descriptor >= 0 || errno != EINVAL) return descriptor;
  }
  return open(path.c_str(), flags, 0666);
}

// The lock that tells other processes what this open refuses to share; 0 when it refuses nothing
// they could take.
int share_lock_of(DWORD access, DWORD share_mode) {
  if (share_mode & FILE_SHARE_WRITE) return 0;
  bool exclusive = (access & GENERIC_WRITE) || !(share_mode & FILE_SHARE_READ);
  return exclusive ? LOCK_EX : LOCK_SH;
}

void advise_access(int descriptor, DWORD flags) {
  if (flags & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
  else if (flags & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags, HANDLE) {
  if (!path || !*path) return winapi::fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS && disposition != CREATE_ALWAYS)
    return winapi::fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  bool creates = disposition != OPEN_EXISTING;
  if (creates && !(access & GENERIC_WRITE)) return winapi::fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  std::string posix;
  if (!winapi::to_posix_path(path, posix)) return INVALID_HANDLE_VALUE;

  struct stat before;
  bool existed = stat(posix.c_str(), &before) == 0;
  int mode = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
  int descriptor = open_descriptor(posix, mode | O_CLOEXEC | (creates ? O_CREAT : 0), flags & FILE_FLAG_NO_BUFFERING);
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
  if (int lock = share_lock_of(access, share_mode); lock && flock(descriptor, lock | LOCK_NB) != 0) {
    close(descriptor);
    return winapi::fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
  }
  if (disposition == CREATE_ALWAYS && ftruncate(descriptor, 0) != 0) {
    winapi::set_last_error_from_errno();
    close(descriptor);
    return INVALID_HANDLE_VALUE;
  }
  advise_access(descriptor, flags);
  HANDLE handle = winapi::open_handle(new winapi::open_file(descriptor, std::move(share)));
  winapi::set_last_error(creates && existed ? ERROR_ALREADY_EXISTS : 0);
  return handle;
}
