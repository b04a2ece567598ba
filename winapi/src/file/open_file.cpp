// The open file's descriptor: its size, and closing it with the handle.
#include "file/open_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/last_error.h"

namespace winapi {

open_file::~open_file() { close(descriptor_); }

bool open_file::size(uint64_t& bytes) const {
  struct stat status;
  if (fstat(descriptor_, &status) != 0) {
    set_last_error_from_errno();
    return false;
  }
  bytes = uint64_t(status.st_size);
  return true;
}

}  // namespace winapi
