// CreateFileMappingW over an open file, read-only and unnamed.
#include "file/file_mapping.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/last_error.h"
#include "file/open_file.h"
#include "memoryapi.h"
#include "winerror.h"

namespace winapi {

// Closes the duplicate that CreateFileMappingW made, leaving the file's own descriptor open.
file_mapping::~file_mapping() { close(descriptor_); }

}  // namespace winapi

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximum_size_high,
                          DWORD maximum_size_low, LPCWSTR name) {
  if (name) return winapi::fail(ERROR_NOT_SUPPORTED, HANDLE(nullptr));
  if (protect != PAGE_READONLY) return winapi::fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
  auto* open = winapi::object_of_kind<winapi::open_file>(file);
  if (!open) return nullptr;
  uint64_t file_size;
  if (!open->size(file_size)) return nullptr;
  // The halves form one 64-bit size: high 1 and low 4096 give 4294971296. Both 0 means the whole
  // file, so an empty file is refused just below, having nothing to map.
  uint64_t size = uint64_t(maximum_size_high) << 32 | maximum_size_low;
  if (size == 0) size = file_size;
  if (size == 0) return winapi::fail(ERROR_FILE_INVALID, HANDLE(nullptr));
  if (size > file_size) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, HANDLE(nullptr));  // read-only: cannot grow it
  // The mapping owns a descriptor of its own, so it stays usable after the file's handle is
  // closed. It is closed on exec, like the one CreateFileW opens.
  int descriptor = fcntl(open->descriptor(), F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) {
    winapi::set_last_error_from_errno();
    return nullptr;
  }
  return winapi::open_handle(new winapi::file_mapping(descriptor, size, open->share()));
}
