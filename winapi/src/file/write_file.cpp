// WriteFile for handles of open files, at the file position or at an OVERLAPPED offset.
#include "file/transfer.h"

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written, LPOVERLAPPED overlapped) {
  return winapi::transfer_call(file, winapi::transfer_kind::write, const_cast<void*>(buffer), bytes_to_write,
                               bytes_written, overlapped);
}
