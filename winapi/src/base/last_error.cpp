// The thread's last error and the errno to Windows error mapping.
#include "base/last_error.h"

#include <cerrno>

#include "errhandlingapi.h"
#include "winerror.h"

namespace {
// Each thread starts with ERROR_SUCCESS and sees only its own value, which stays until the next
// set.
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD GetLastError() { return last_error; }
void SetLastError(DWORD error) { last_error = error; }

namespace winapi {

DWORD error_from_errno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    // POSIX gives ENOENT for a missing folder along the path too, so that case also arrives here
    // as file not found; only ENOTDIR becomes ERROR_PATH_NOT_FOUND.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOSYS:
    // On Linux ENOTSUP and EOPNOTSUPP are the same number, so this label covers both.
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: return ERROR_BUSY;
    case ERANGE: return ERROR_INSUFFICIENT_BUFFER;
    case EINTR: return ERROR_OPERATION_ABORTED;
    case EIO: return ERROR_IO_DEVICE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    // An errno without a case, such as EAGAIN, ends here, so a failure never maps to
    // ERROR_SUCCESS.
    default: return ERROR_GEN_FAILURE;
  }
}

void set_last_error(DWORD error) { last_error = error; }

// Call this straight after the failing call: any library call between them may overwrite errno.
void set_last_error_from_errno() { last_error = error_from_errno(errno); }

}  // namespace winapi
