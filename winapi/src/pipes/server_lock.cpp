// The lock file outlives no holder: its last holder removes it while holding it, so a server
// that opened the file just before then finds, once it holds the lock, that the name now names
// another file (or none) and opens the name again.
#include "pipes/server_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uv.h>

#include <cerrno>

#include "pipes/pipe_names.h"

namespace winapi::pipes {
namespace {

bool still_named(int fd, const std::string& path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

}  // namespace

int lock_server_name(const std::string& socket_path, int& fd) {
  std::string lock_path = server_lock_path(socket_path);
  for (;;) {
    fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return uv_translate_sys_error(errno);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      close(fd);
      return error == EWOULDBLOCK ? UV_EADDRINUSE : uv_translate_sys_error(error);
    }
    if (still_named(fd, lock_path)) break;
    close(fd);
  }
  struct stat left;
  if (lstat(socket_path.c_str(), &left) == 0 && S_ISSOCK(left.st_mode)) unlink(socket_path.c_str());
  return 0;
}

void unlock_server_name(const std::string& socket_path, int fd) {
  unlink(server_lock_path(socket_path).c_str());
  close(fd);
}

}  // namespace winapi::pipes
