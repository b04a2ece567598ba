/*
 * Reads and replaces small whole files, trusting nothing about what lies at the path. Reading
 * opens first and then checks the descriptor, so the file tested is the file read. Replacing fills
 * a temporary file and renames it into place, and removes it if a step fails.
 */
#include "base/cache_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "shell/user_folders.h"

namespace winapi {
namespace {

bool write_cache_bytes(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the rest is offered again.
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

std::optional<std::string> read_cache_file(const std::string& path, size_t limit) {
  // O_NONBLOCK keeps a FIFO at this path from blocking the open; O_NOFOLLOW refuses a symbolic
  // link as the last component.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat status;
  std::optional<std::string> bytes;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
      uint64_t(status.st_size) <= limit) {
    std::string read_so_far(size_t(status.st_size), '\0');
    size_t done = 0;
    while (done < read_so_far.size()) {
      ssize_t n = read(fd, read_so_far.data() + done, read_so_far.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    // A file that shrank or grew while being read is someone else's half-done work.
    char extra;
    if (done == read_so_far.size() && read(fd, &extra, 1) == 0) bytes = std::move(read_so_far);
  }
  close(fd);
  return bytes;
}

bool replace_cache_file(const std::string& path, std::string_view bytes) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0 || !create_folders(path.substr(0, slash))) return false;
  std::string temporary = path + "." + std::to_string(std::random_device()()) + ".new";
  // O_EXCL makes a name already taken fail instead of overwriting another writer's file.
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool written = write_cache_bytes(fd, bytes);
  // close stands first so that it runs even after a failed write.
  written = close(fd) == 0 && written;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace winapi
