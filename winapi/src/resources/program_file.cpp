// Opening a program file for its resources. The section is found anew at each open, so an
// update writes where the file's headers say the section is when it is committed.
#include "resources/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/last_error.h"
#include "base/path.h"
#include "resources/resource_section.h"
#include "winerror.h"

namespace winapi {

namespace {

// Far above any section a build writes, low enough that a damaged header costs little memory.
constexpr uint64_t section_size_limit = 64 << 20;

// Borrows the descriptor and leaves closing it to program_file. The size is whatever bound the
// caller gives; it serves the section lookup's checks, and read does not consult it.
class descriptor_bytes : public byte_source {
 public:
  descriptor_bytes(int descriptor, uint64_t size) : descriptor_(descriptor), size_(size) {}
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* buffer, size_t length) const override {
    size_t done = 0;
    while (done < length) {
      // One call may bring fewer bytes than asked: if 60 of 100 arrive, the next asks for 40 at
      // offset + 60. The file position is neither used nor moved.
      ssize_t n = pread(descriptor_, static_cast<uint8_t*>(buffer) + done, length - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file ends before the requested range does, which counts as failure because
      // a partial read is of no use to callers.
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }

 private:
  int descriptor_;
  uint64_t size_;
};

}  // namespace

program_file::~program_file() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool program_file::open(LPCWSTR path, bool writable) {
  if (!path || !*path) return fail(ERROR_PATH_NOT_FOUND, false);
  std::string posix;
  if (!to_posix_path(path, posix)) return false;
  descriptor_ = ::open(posix.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  struct stat status;
  // The descriptor is stored before any check, so the destructor closes it on each failing path
  // below as well.
  if (descriptor_ < 0 || fstat(descriptor_, &status) != 0) {
    set_last_error_from_errno();
    return false;
  }
  // The size from fstat bounds the section lookup, and it is a byte count to rely on only for a
  // regular file.
  if (!S_ISREG(status.st_mode)) return fail(ERROR_ACCESS_DENIED, false);
  std::optional<file_range> found =
      find_elf_section(descriptor_bytes(descriptor_, uint64_t(status.st_size)), resource_section_name);
  // The size is limited here because read_section and write_section allocate that many bytes.
  if (!found || found->size > section_size_limit) return fail(ERROR_BAD_EXE_FORMAT, false);
  section_ = *found;
  return true;
}

bool program_file::read_section(std::vector<uint8_t>& bytes) const {
  bytes.resize(section_.size);
  // The end of the section is bound enough here, since open found the whole section inside the
  // file.
  descriptor_bytes file(descriptor_, section_.offset + section_.size);
  if (file.read(section_.offset, bytes.data(), bytes.size())) return true;
  set_last_error_from_errno();
  return false;
}

bool program_file::write_section(std::span<const uint8_t> table) const {
  std::vector<uint8_t> bytes(table.begin(), table.end());
  // Pads with zeros, so nothing of a longer earlier table stays behind the new one. A table larger
  // than the section would be cut here, which is why commit builds it with the section's size as
  // capacity.
  bytes.resize(section_.size);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(descriptor_, bytes.data() + done, bytes.size() - done, off_t(section_.offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      set_last_error_from_errno();
      return false;
    }
    // A short write goes on from where it stopped.
    done += size_t(n);
  }
  return true;
}

}  // namespace winapi
