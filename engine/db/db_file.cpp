// Single database files over the file functions of the platform layer.
#include "db/db_file.h"

#include <cstring>

#include "tool/containers/array.h"
#include "tool/unicode/utf8.h"

namespace db {

namespace {

// Wraps one Win32 file handle: open turns the path and flags into a CreateFileW call, and
// transfers then carry their own position, so they do not depend on the file pointer. Failures
// come back as result codes, and close can be repeated.
constexpr size_t max_path_units = 259;

// Must run right after the failing call, before another one changes the last error. An error of 0
// would read as success, so the fallback replaces it.
int last_error_or(int fallback) {
  DWORD error = GetLastError();
  return error ? int(error) : fallback;
}

OVERLAPPED offset_of(uint64_t position) {
  OVERLAPPED at{};
  at.Offset = DWORD(position);
  at.OffsetHigh = DWORD(position >> 32);
  return at;
}

}  // namespace

dbFile::~dbFile() { close(); }

int dbFile::open(const char* path, int flags) {
  close();
  tool::array<char16_t> wide;
  if (!tool::utf8_decode_append(tool::bytes(reinterpret_cast<const uint8_t*>(path), strlen(path)), wide, true))
    return ERROR_INVALID_NAME;
  if (wide.length() > max_path_units) return ERROR_FILENAME_EXCED_RANGE;
  wide.push(u'\0');
  bool read_only = flags & db_file_read_only;
  DWORD access = read_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // A reader lets others read but not write; a writer shares the file with nobody.
  DWORD share = read_only ? FILE_SHARE_READ : 0;
  // Read-only wins over truncate, so such an open never creates or empties a file.
  DWORD disposition = read_only ? OPEN_EXISTING : (flags & db_file_truncate) ? CREATE_ALWAYS : OPEN_ALWAYS;
  DWORD attributes = (flags & db_file_sequential) ? FILE_FLAG_SEQUENTIAL_SCAN : (flags & db_file_read_ahead) ? 0 : FILE_FLAG_RANDOM_ACCESS;
  if (flags & db_file_unbuffered) attributes |= FILE_FLAG_NO_BUFFERING;
  handle_ = CreateFileW(wide.data(), access, share, nullptr, disposition, attributes, nullptr);
  return handle_ == INVALID_HANDLE_VALUE ? last_error_or(ERROR_GEN_FAILURE) : 0;
}

int dbFile::write(uint64_t position, const void* buffer, uint32_t length) {
  OVERLAPPED at = offset_of(position);
  DWORD done = 0;
  if (!WriteFile(handle_, buffer, length, &done, &at)) return last_error_or(-1);
  return done == length ? 0 : -1;
}

int dbFile::read(uint64_t position, void* buffer, uint32_t length) {
  OVERLAPPED at = offset_of(position);
  DWORD done = 0;
  if (!ReadFile(handle_, buffer, length, &done, &at))
    return GetLastError() == ERROR_HANDLE_EOF ? -1 : last_error_or(-1);
  return done == length ? 0 : -1;
}

bool dbFile::holds(uint64_t position) {
  DWORD high = 0;
  DWORD low = GetFileSize(handle_, &high);
  // 0xFFFFFFFF can also be the low half of a real size, so only a nonzero last error makes it a
  // failure.
  if (low == INVALID_FILE_SIZE && GetLastError()) return false;
  return position < ((uint64_t(high) << 32) | low);
}

int dbFile::flush() { return FlushFileBuffers(handle_) ? 0 : last_error_or(-1); }

int dbFile::close() {
  if (handle_ == INVALID_HANDLE_VALUE) return 0;
  HANDLE handle = handle_;
  // Cleared before CloseHandle, so that even after a failed close the destructor does not close
  // the handle again.
  handle_ = INVALID_HANDLE_VALUE;
  return CloseHandle(handle) ? 0 : last_error_or(-1);
}

int dbFile::set_size(uint32_t size) {
  // With a high half given, the low half is taken as unsigned bits, so sizes from 2 GiB up do not
  // turn negative.
  LONG high = 0;
  if (SetFilePointer(handle_, LONG(size), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER && GetLastError())
    return last_error_or(-1);
  return SetEndOfFile(handle_) ? 0 : last_error_or(-1);
}

}  // namespace db
