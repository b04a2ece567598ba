// Little-endian fields of outside bytes, read with a bounds check: a field past the end reads
// as zero, so that a damaged file fails a later test instead of reading out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winapi {

inline uint16_t read_u16(const uint8_t* data, size_t size, size_t at) {
  if (at > size || size - at < 2) return 0;
  return uint16_t(data[at] | data[at + 1] << 8);
}

inline uint32_t read_u32(const uint8_t* data, size_t size, size_t at) {
  if (at > size || size - at < 4) return 0;
  return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
         uint32_t(data[at + 3]) << 24;
}

}  // namespace winapi
