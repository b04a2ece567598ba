/*
 * Makes or finds a folder and accepts it only after checking what is on disk. user_private_folder
 * tries the runtime folder first, then a /tmp name carrying the user ID, and puts both through
 * private_folder.
 */
#include "file/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace winapi {

bool private_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat() looks at the entry itself, so a link fails the directory test even when its target
  // would pass.
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077)) {
    errno = EACCES;
    return false;
  }
  return true;
}

bool user_private_folder(const char* name, std::string& path) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') {
    path = std::string(runtime) + "/" + name;
    if (private_folder(path)) return true;
  }
  path = std::string("/tmp/") + name + "-" + std::to_string(getuid());
  return private_folder(path);
}

}  // namespace winapi
