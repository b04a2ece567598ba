// The file is opened for reading with reading shared, its final path taken when the system
// can tell it, and mapped whole through a read-only file mapping. The view stays readable if
// another process shrinks the file (the pages past its end then read as zeros).
#include "tool/os/mapped_file.h"

#include <fileapi.h>
#include <memoryapi.h>
#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

#include "tool/os/system_functions.h"
#include "tool/url/url.h"

namespace tool {

namespace {

bool is_open(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// The system's final path of the open file, or the empty string when it cannot tell.
ustring final_path_of(HANDLE file) {
  auto& final_path = system_functions::get_final_path_name_by_handle();
  if (!final_path.bind()) return ustring();
  ustring result;
  DWORD capacity = MAX_PATH;
  for (int attempt = 0; attempt < 2; ++attempt) {
    result.set_length(capacity, false);
    DWORD n = final_path(file, result.head(), capacity, 0);
    if (n == 0) return ustring();
    if (n < capacity) {
      result.set_length(n);
      return result;
    }
    capacity = n;  // too small: n is the size needed
  }
  return ustring();
}

}  // namespace

const uint8_t* mm_file::open(wchars path_or_url, bool final_path) {
  close();
  read_only = 1;
  ustring opened = url::to_file_path_w(path_or_url);
  file = CreateFileW(opened.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
  if (!is_open(file)) return nullptr;
  path = final_path ? final_path_of(file) : ustring();
  if (path.is_empty()) path = opened;

  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (high != 0 || (low == INVALID_FILE_SIZE && GetLastError() != 0)) {
    close();
    return nullptr;
  }
  size = low;
  if (size > 0 && size <= read_limit) {
    if (!read_whole()) close();
    return data;
  }
  mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (is_open(mapping)) data = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  if (!data) close();
  return data;
}

// A file that shrank meanwhile keeps what could be read; one that became empty fails, as an
// empty file does.
bool mm_file::read_whole() {
  copy_.reset(new uint8_t[size]);
  uint32_t have = 0;
  for (DWORD got = 0; have < size; have += got) {
    if (!ReadFile(file, copy_.get() + have, size - have, &got, nullptr)) return false;
    if (got == 0) break;
  }
  if (have == 0) {
    SetLastError(ERROR_FILE_INVALID);
    return false;
  }
  size = have;
  data = copy_.get();
  return true;
}

bool mm_file::close() {
  if (data && !copy_) UnmapViewOfFile(data);
  copy_.reset();
  data = nullptr;
  size = 0;
  if (is_open(mapping)) CloseHandle(mapping);
  mapping = nullptr;
  bool closed = is_open(file) && CloseHandle(file);
  file = nullptr;
  return closed;
}

}  // namespace tool
