// What the window manager's fuzz targets share: the fuzzer's bytes read as the choices of a
// sequence of operations, zero once they run out.
#pragma once

#include <cstddef>
#include <cstdint>

struct fuzz_bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  uint16_t half() {
    uint16_t low = byte();
    return uint16_t(low | byte() << 8);
  }
  uint32_t word() {
    uint32_t low = half();
    return low | uint32_t(half()) << 16;
  }
  int small(int n) { return byte() % n; }
};
