// The one loop behind ReadFile and WriteFile: from the file position or at an OVERLAPPED
// offset, resumed after interruptions and partial transfers.
#pragma once

#include <sys/types.h>

#include "fileapi.h"

namespace winapi {

enum class transfer_kind { read, write };

// Moves up to count bytes; the result is the bytes moved (fewer only at the end of the file for
// reads), or -1 with errno set.
ssize_t transfer(int descriptor, transfer_kind kind, void* buffer, size_t count, const OVERLAPPED* at);

// The common body of ReadFile and WriteFile: checks, the transfer, the count and last error.
BOOL transfer_call(HANDLE file, transfer_kind kind, void* buffer, DWORD count, LPDWORD done, LPOVERLAPPED at);

}  // namespace winapi
