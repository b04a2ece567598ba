// ReadFile for handles of open files: the POSIX read from the descriptor's position, resumed
// after interruptions.
#include <cerrno>
#include <unistd.h>

#include "base/last_error.h"
#include "file/open_file.h"
#include "fileapi.h"
#include "winerror.h"

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read, LPOVERLAPPED overlapped) {
  if (bytes_read) *bytes_read = 0;
  if (overlapped || (!buffer && bytes_to_read)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  auto* open = winapi::object_of_kind<winapi::open_file>(file);
  if (!open) return FALSE;
  ssize_t n;
  do {
    n = read(open->descriptor(), buffer, bytes_to_read);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    winapi::set_last_error_from_errno();
    return FALSE;
  }
  if (bytes_read) *bytes_read = DWORD(n);
  winapi::set_last_error(0);
  return TRUE;
}
