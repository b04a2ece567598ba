// Windows attributes from POSIX status: directories, hidden dot files, read-only files, devices
// and symbolic links (reparse points).
#include "file/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/last_error.h"
#include "base/path.h"
#include "kernel/calendar.h"
#include "winerror.h"

namespace winapi {
namespace {

// status describes what the path leads to, through links, while is_link tells of the path itself,
// so a link to a folder carries both the directory and the reparse point bits.
DWORD attributes_from(const std::string& path, const struct stat& status, bool is_link) {
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) attributes |= FILE_ATTRIBUTE_DEVICE;
  if (is_link) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  if (is_read_only(path, status)) attributes |= FILE_ATTRIBUTE_READONLY;
  // Searching from the last character but one skips a trailing slash: in "/a/.b/" (6 characters)
  // the search starts at 4 and finds the slash at 2, so the name starts at 3. For a one-character
  // path the subtraction wraps to npos, which searches the whole string.
  size_t name = path.find_last_of('/', path.size() - 2);
  name = name == std::string::npos ? 0 : name + 1;
  if (path[name] == '.' && path.compare(name, std::string::npos, ".") != 0 &&
      path.compare(name, std::string::npos, "..") != 0)
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is given only when no other bit is set.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

FILETIME file_time_from(const timespec& t) {
  // Ticks are 100 ns: 1 s and 250 ns become 10000000 + 2 ticks after the Unix epoch, the rest
  // being cut off.
  return file_time_of(unix_epoch_ticks + LONGLONG(t.tv_sec) * 10000000 + t.tv_nsec / 100);
}

}  // namespace

bool is_read_only(const std::string& posix_path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return false;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // Only EACCES counts; access failing for another reason, such as a read-only file system
  // (EROFS), does not mark the file.
  return access(posix_path.c_str(), W_OK) != 0 && errno == EACCES;
}

DWORD attributes_of(const std::string& posix_path) {
  struct stat status, link_status;
  // stat follows links, so a link whose target is gone fails here.
  if (stat(posix_path.c_str(), &status) != 0) {
    set_last_error_from_errno();
    return INVALID_FILE_ATTRIBUTES;
  }
  bool is_link = lstat(posix_path.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode);
  return attributes_from(posix_path, status, is_link);
}

bool fill_find_data(const std::string& posix_path, std::u16string_view name, WIN32_FIND_DATAW& data) {
  struct stat status;
  // The length limit leaves room for the terminator in cFileName; data is untouched on failure.
  if (stat(posix_path.c_str(), &status) != 0 || name.size() >= MAX_PATH) return false;
  // The zeros end the name copied below and give folders a size of 0.
  std::memset(&data, 0, sizeof data);
  struct stat link_status;
  bool is_link = lstat(posix_path.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode);
  data.dwFileAttributes = attributes_from(posix_path, status, is_link);
  data.ftCreationTime = file_time_from(status.st_ctim);
  data.ftLastAccessTime = file_time_from(status.st_atim);
  data.ftLastWriteTime = file_time_from(status.st_mtim);
  if (!S_ISDIR(status.st_mode)) {
    // A 5 GiB file (0x140000000) gives 1 here and 0x40000000 in the low half.
    data.nFileSizeHigh = DWORD(ULONGLONG(status.st_size) >> 32);
    data.nFileSizeLow = DWORD(status.st_size);
  }
  std::copy(name.begin(), name.end(), data.cFileName);
  return true;
}

}  // namespace winapi

DWORD GetFileAttributesW(LPCWSTR path) {
  if (!path || !*path) return winapi::fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
  std::string posix;
  if (!winapi::to_posix_path(path, posix)) return INVALID_FILE_ATTRIBUTES;
  return winapi::attributes_of(posix);
}
