// Reads of in-memory streams.
#include "base/stream_reads.h"

#include <algorithm>
#include <cstring>

#include "winerror.h"

namespace winapi {

HRESULT read_at(const BYTE* memory, uint64_t length, uint64_t& position, void* buffer, ULONG size, ULONG* read) {
  if (!buffer && size) return E_POINTER;
  // Testing position first keeps the unsigned subtraction from wrapping past the end; length 10,
  // position 8 and size 4 give 2.
  ULONG count = position < length ? ULONG(std::min<uint64_t>(size, length - position)) : 0;
  if (count) std::memcpy(buffer, memory + position, count);
  position += count;
  if (read) *read = count;
  // A size of 0 answers S_OK, even at the end.
  return count == size ? S_OK : S_FALSE;
}

}  // namespace winapi
