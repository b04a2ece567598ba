// The two cut points of the fuzz targets that feed a stream in three pieces: taken from the
// input's first two bytes as fractions of the rest, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

struct cut_points {
  size_t first = 0, second = 0;
};

// False when the input is too short to carry them; else data and size are what follows.
inline bool take_cut_points(const uint8_t*& data, size_t& size, cut_points& cuts) {
  if (size < 2) return false;
  size_t a = data[0] * (size - 2) / 256, b = data[1] * (size - 2) / 256;
  data += 2;
  size -= 2;
  if (a > b) std::swap(a, b);
  cuts = {a, b};
  return true;
}
