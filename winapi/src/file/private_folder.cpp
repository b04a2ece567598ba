/*
 * Makes a folder, or takes one already there, and accepts either only after the same check of
 * type, owner and mode. The runtime folder is tried first, then /tmp, and an owner set through
 * reported_owner replaces the real one in the check.
 */
#include "file/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace winapi {
namespace {

std::atomic<long long> reported_owner{-1};

}  // namespace

bool private_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat does not follow a link, so one at this name fails the S_ISDIR test.
  if (lstat(path.c_str(), &st) != 0) return false;
  long long owner = reported_owner.load();
  if (owner < 0) owner = static_cast<long long>(st.st_uid);
  if (!S_ISDIR(st.st_mode) || owner != static_cast<long long>(getuid()) || (st.st_mode & 077)) {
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

void report_folder_owner(long long uid) { reported_owner = uid; }

}  // namespace winapi
