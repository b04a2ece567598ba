// The file pointer, the end of file and durability: SetFilePointer, SetEndOfFile and
// FlushFileBuffers over lseek, ftruncate and fsync.
#include <unistd.h>

#include "base/last_error.h"
#include "file/file_faults.h"
#include "file/open_file.h"
#include "fileapi.h"
#include "winerror.h"

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method) {
  auto* open = winapi::object_of_kind<winapi::open_file>(file);
  if (!open) return INVALID_SET_FILE_POINTER;
  if (method > FILE_END) return winapi::fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  // Without a high half the distance is a signed 32-bit value; with one, the two form a signed 64-bit value.
  int64_t move = distance_high ? int64_t((uint64_t(uint32_t(*distance_high)) << 32) | uint32_t(distance)) : distance;
  off_t now = lseek(open->descriptor(), 0, SEEK_CUR);
  // Asking for the end with SEEK_END also moves the pointer there, which is why the old position
  // was read first.
  off_t base = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? now : lseek(open->descriptor(), 0, SEEK_END);
  if (base < 0 || base + move < 0) {
    // A refused seek leaves the pointer where it was. With a 10-byte file at position 4, FILE_END
    // and -20 give 10 - 20 < 0, so the pointer goes back from 10 to 4.
    if (method == FILE_END && now >= 0) lseek(open->descriptor(), now, SEEK_SET);
    return winapi::fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  }
  off_t at = lseek(open->descriptor(), base + move, SEEK_SET);
  if (at < 0) {
    winapi::set_last_error_from_errno();
    return INVALID_SET_FILE_POINTER;
  }
  if (distance_high) *distance_high = LONG(uint64_t(at) >> 32);
  // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so a cleared last error is how a
  // caller tells that position from a failure.
  winapi::set_last_error(0);
  return DWORD(at);
}

BOOL SetEndOfFile(HANDLE file) {
  auto* open = winapi::object_of_kind<winapi::open_file>(file);
  if (!open) return FALSE;
  // The file is cut, or extended with zeros, at the current pointer, which itself stays put.
  off_t at = lseek(open->descriptor(), 0, SEEK_CUR);
  if (at < 0 || ftruncate(open->descriptor(), at) != 0) {
    winapi::set_last_error_from_errno();
    return FALSE;
  }
  winapi::set_last_error(0);
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto* open = winapi::object_of_kind<winapi::open_file>(file);
  if (!open) return FALSE;
  // The injected fault is taken before fsync, so that call syncs nothing.
  if (winapi::take_file_fault(winapi::file_fault::failed_flush)) return winapi::fail(ERROR_IO_DEVICE, FALSE);
  if (fsync(open->descriptor()) != 0) {
    winapi::set_last_error_from_errno();
    return FALSE;
  }
  winapi::set_last_error(0);
  return TRUE;
}
