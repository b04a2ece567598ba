/*
 * Records a path's metadata and later compares a fresh record with it. Equal stamps alone do not
 * settle the matter: a change close to the read can hide in them, which changed_near tests.
 */
#include "base/file_stamps.h"

#include <sys/stat.h>

namespace winapi {
namespace {

int64_t stamp_nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

file_stamp stamp_file(const std::string& path) {
  file_stamp stamp;
  stamp.path = path;
  struct stat status;
  // A failed stat leaves the defaults, so a path missing both times compares equal.
  if (stat(path.c_str(), &status) != 0) return stamp;
  stamp.exists = true;
  stamp.size = uint64_t(status.st_size);
  stamp.inode = uint64_t(status.st_ino);
  stamp.modified_ns = stamp_nanoseconds(status.st_mtim);
  stamp.changed_ns = stamp_nanoseconds(status.st_ctim);
  return stamp;
}

bool stamps_current(const std::vector<file_stamp>& stamps) {
  for (const file_stamp& stamp : stamps)
    if (!(stamp_file(stamp.path) == stamp)) return false;
  return true;
}

bool changed_near(const std::vector<file_stamp>& stamps, const timespec& read_start) {
  // For a read begun at 10.0 s, a change at 9.3 s counts as near and one at 8.9 s does not.
  const int64_t settled = stamp_nanoseconds(read_start) - 1000000000;
  for (const file_stamp& stamp : stamps)
    if (stamp.exists && (stamp.modified_ns >= settled || stamp.changed_ns >= settled)) return true;
  return false;
}

}  // namespace winapi
