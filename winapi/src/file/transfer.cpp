// Synchronous transfers for ReadFile and WriteFile. A positioned transfer on a synchronous handle
// leaves the file position after its bytes, as on Windows.
#include "file/transfer.h"

#include <unistd.h>

#include <cerrno>

#include "base/last_error.h"
#include "file/file_faults.h"
#include "file/open_file.h"
#include "winerror.h"

namespace winapi {

namespace {

ssize_t transfer_step(int descriptor, transfer_kind kind, char* buffer, size_t count, const OVERLAPPED* at, off_t offset) {
  if (kind == transfer_kind::read)
    return at ? pread(descriptor, buffer, count, offset) : read(descriptor, buffer, count);
  return at ? pwrite(descriptor, buffer, count, offset) : write(descriptor, buffer, count);
}

}  // namespace

ssize_t transfer(int descriptor, transfer_kind kind, void* buffer, size_t count, const OVERLAPPED* at) {
  // The halves join into one offset: OffsetHigh 1 and Offset 0x10 give 0x100000010.
  off_t offset = at ? off_t((uint64_t(at->OffsetHigh) << 32) | at->Offset) : 0;
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    // Each step asks for the rest: if 6 of 10 bytes moved, the next asks for 4, at offset + 6 when
    // positioned.
    ssize_t n = transfer_step(descriptor, kind, bytes + done, count - done, at, offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += size_t(n);
  }
  // pread and pwrite leave the file position alone, so it is set here.
  if (at) lseek(descriptor, offset + off_t(done), SEEK_SET);
  return ssize_t(done);
}

BOOL transfer_call(HANDLE file, transfer_kind kind, void* buffer, DWORD count, LPDWORD done, LPOVERLAPPED at) {
  // Cleared first, so that every failure below reports 0 bytes.
  if (done) *done = 0;
  if (!buffer && count) return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!done && !at) return fail(ERROR_INVALID_PARAMETER, FALSE);
  auto* open = object_of_kind<open_file>(file);
  if (!open) return FALSE;
  // The fault is taken last in the test, so reads and writes of 0 or 1 byte leave it pending. A
  // 5-byte write becomes 2.
  if (kind == transfer_kind::write && count > 1 && take_file_fault(file_fault::short_write)) count /= 2;
  ssize_t n = transfer(open->descriptor(), kind, buffer, count, at);
  if (n < 0) {
    set_last_error_from_errno();
    return FALSE;
  }
  if (done) *done = DWORD(n);
  if (at) {
    at->Internal = 0;
    at->InternalHigh = ULONG_PTR(n);
  }
  // Only a positioned read reports the end as an error; a plain read there succeeds with 0 bytes,
  // as does a request for none.
  if (at && kind == transfer_kind::read && n == 0 && count) return fail(ERROR_HANDLE_EOF, FALSE);
  set_last_error(0);
  return TRUE;
}

}  // namespace winapi
