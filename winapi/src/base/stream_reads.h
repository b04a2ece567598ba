// Reading a stream held in memory: the answer every in-memory stream gives its Read.
#pragma once

#include <cstdint>

#include "windef.h"

namespace winapi {

// Copies up to size bytes from position within the first `length` bytes of memory into
// buffer and moves position on: S_OK when all came, S_FALSE when fewer did (the count in
// *read), E_POINTER without a buffer.
HRESULT read_at(const BYTE* memory, uint64_t length, uint64_t& position, void* buffer, ULONG size, ULONG* read);

}  // namespace winapi
