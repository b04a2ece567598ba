// GetTempPathA and GetTempFileNameA. The folder is the user's own and closed to others, so
// that a name made here can be opened again by name without another user swapping the file;
// new files are made exclusively, never by opening a name that may already exist.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "file/private_folder.h"
#include "fileapi.h"
#include "winerror.h"

namespace {

bool temp_folder(std::string& path) {
  if (winapi::user_private_folder("velko-temp", path)) return true;
  winapi::set_last_error_from_errno();
  return false;
}

std::string compose(const std::string& folder, LPCSTR prefix, UINT number) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  name.append(prefix ? prefix : "", prefix ? strnlen(prefix, 3) : 0);
  char hex[9];
  snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
  return name + hex + ".tmp";
}

}  // namespace

DWORD GetTempPathA(DWORD length, LPSTR buffer) {
  std::string path;
  if (!temp_folder(path)) return 0;
  path += '/';
  if (!buffer || length <= path.size()) return DWORD(path.size() + 1);
  memcpy(buffer, path.c_str(), path.size() + 1);
  return DWORD(path.size());
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer) {
  if (!path || !buffer) return winapi::fail(ERROR_INVALID_PARAMETER, 0u);
  // Names come out in this system's form, so that C file functions open them too.
  std::string folder;
  if (!winapi::to_posix_path(winapi::to_utf16(path), folder)) return 0;
  if (unique) {
    std::string name = compose(folder, prefix, unique);
    if (name.size() >= MAX_PATH) return winapi::fail(ERROR_BUFFER_OVERFLOW, 0u);
    memcpy(buffer, name.c_str(), name.size() + 1);
    return unique & 0xFFFF;
  }
  static thread_local std::minstd_rand numbers{std::random_device{}()};
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    UINT number = UINT(numbers() % 0xFFFF) + 1;
    std::string name = compose(folder, prefix, number);
    if (name.size() >= MAX_PATH) return winapi::fail(ERROR_BUFFER_OVERFLOW, 0u);
    int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      memcpy(buffer, name.c_str(), name.size() + 1);
      return number;
    }
    if (errno != EEXIST) break;
  }
  winapi::set_last_error_from_errno();
  return 0;
}
