// Fields of outside bytes, little-endian (big-endian where named so). The bounded readers read a field past the end as zero,
// so that a damaged file fails a later test instead of reading out of bounds; the others are
// for fields whose room the caller has checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winapi {

constexpr uint16_t load_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint32_t load_le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint16_t read_u16(const uint8_t* data, size_t size, size_t at) {
  return at > size || size - at < 2 ? 0 : load_le16(data + at);
}

inline uint32_t read_u32(const uint8_t* data, size_t size, size_t at) {
  return at > size || size - at < 4 ? 0 : load_le32(data + at);
}

inline uint16_t read_be16(const uint8_t* data, size_t size, size_t at) {
  return at > size || size - at < 2 ? 0 : uint16_t(data[at] << 8 | data[at + 1]);
}

}  // namespace winapi
