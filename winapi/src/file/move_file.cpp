// MoveFileExW over rename(2): one step within a device, so a replaced file is either the old
// or the new one, never a mix. Without the replace flag the rename refuses an existing target
// itself (RENAME_NOREPLACE), leaving no window between a check and the rename. Write-through
// syncs the folders whose entries changed.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "base/last_error.h"
#include "base/path.h"
#include "file/file_status.h"
#include "fileapi.h"
#include "winerror.h"

namespace {

std::string entry_folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool sync_entries_of(const std::string& folder) {
  int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool synced = fsync(descriptor) == 0;
  int saved = errno;
  close(descriptor);
  errno = saved;
  return synced;
}

// Windows refuses to replace a folder or a read-only file.
bool replaceable_target(const std::string& target) {
  struct stat status;
  if (stat(target.c_str(), &status) != 0) return true;
  return !S_ISDIR(status.st_mode) && !winapi::is_read_only(target, status);
}

bool rename_once(const std::string& from, const std::string& to, bool replace) {
  if (replace) return rename(from.c_str(), to.c_str()) == 0;
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR new_name, DWORD flags) {
  constexpr DWORD known = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!existing || !new_name || (flags & ~known)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::string from, to;
  if (!winapi::to_posix_path(std::u16string_view(existing), from) || !winapi::to_posix_path(std::u16string_view(new_name), to))
    return FALSE;
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) {
    winapi::set_last_error_from_errno();
    return FALSE;
  }
  bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  if (replace && !replaceable_target(to)) return winapi::fail(ERROR_ACCESS_DENIED, FALSE);
  if (!rename_once(from, to, replace)) {
    // The source was there, so a missing name is the target's folder.
    if (errno == ENOENT) return winapi::fail(ERROR_PATH_NOT_FOUND, FALSE);
    winapi::set_last_error_from_errno();
    return FALSE;
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    std::string source_folder = entry_folder(from), target_folder = entry_folder(to);
    if (!sync_entries_of(target_folder) || (source_folder != target_folder && !sync_entries_of(source_folder))) {
      winapi::set_last_error_from_errno();
      return FALSE;
    }
  }
  return TRUE;
}
