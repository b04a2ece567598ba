// What files and folders looked like when something was derived from them, so that a later
// run can tell whether it may reuse what was derived: existence, size, inode and the times of
// the last change. A folder's times move when an entry is added, removed or renamed in it.
#pragma once

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winapi {

struct file_stamp {
  std::string path;
  bool exists = false;
  uint64_t size = 0;
  uint64_t inode = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;  // the status change time, which no program can set back

  bool operator==(const file_stamp&) const = default;
};

file_stamp stamp_file(const std::string& path);

// Whether every path still looks as stamped.
bool stamps_current(const std::vector<file_stamp>& stamps);

// Whether a stamped change may have come while the files were being read, which began at
// `read_start`: changed within a second before it or later. File systems keep times from a
// coarse clock (or another machine's), so a change just before the read cannot be told from
// one during it.
bool changed_near(const std::vector<file_stamp>& stamps, const timespec& read_start);

}  // namespace winapi
