// ReadFile for handles of open files, from the file position or at an OVERLAPPED offset.
#include "file/transfer.h"

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read, LPOVERLAPPED overlapped) {
  return winapi::transfer_call(file, winapi::transfer_kind::read, buffer, bytes_to_read, bytes_read, overlapped);
}
