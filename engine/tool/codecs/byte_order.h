// Fixed-size integers stored as bytes, in either byte order: what the readers of file formats,
// archives and compiled code share. The caller has checked that the bytes are there.
#pragma once

#include <cstdint>

namespace tool {

constexpr uint16_t load_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
constexpr uint16_t load_be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

constexpr uint32_t load_le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
constexpr uint32_t load_be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace tool
