// The premultiplied pixel pairs that composition tests compare with pixman: every value of one
// channel (the columns) against sampled alphas of the source and of the destination (the rows),
// as 0xAARRGGBB words, and what pixman's operator makes of them.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace pixel_pairs {

constexpr int columns = 256;
constexpr uint32_t alphas[] = {0, 1, 77, 128, 254, 255};
constexpr int rows = int(std::size(alphas) * std::size(alphas));

inline uint32_t word(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  auto scaled = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | scaled(r) << 16 | scaled(g) << 8 | scaled(b);
}

// Row y pairs source alpha alphas[y / 6] with destination alpha alphas[y % 6]; the source's red
// runs through every value, the other channels vary against it.
inline std::vector<uint32_t> pixels(bool source) {
  std::vector<uint32_t> out(size_t(columns) * rows);
  for (int y = 0; y < rows; ++y)
    for (uint32_t x = 0; x < columns; ++x) {
      uint32_t a = source ? alphas[y / std::size(alphas)] : alphas[y % std::size(alphas)];
      out[size_t(y) * columns + x] =
          source ? word(a, x, 255 - x, x * 7 % 256) : word(a, (x * 37 + 11) % 256, (x + 128) % 256, 255 - x / 2);
    }
  return out;
}

// The destination pixels after pixman's operator.
inline std::vector<uint32_t> oracle(pixman_op_t op) {
  std::vector<uint32_t> src = pixels(true), dst = pixels(false);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, columns, rows, src.data(), columns * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, columns, rows, dst.data(), columns * 4);
  pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, columns, rows);
  pixman_image_unref(s);
  pixman_image_unref(d);
  return dst;
}

inline int channel_difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

// The first pixel of the table where `actual(x, y)` differs from the oracle by more than the
// tolerance (x -1 when none), and the largest difference seen.
struct comparison {
  int x = -1, y = -1;
  uint32_t actual = 0, expected = 0;
  int largest = 0;
};

template <class Actual>
comparison compare(pixman_op_t op, int tolerance, Actual actual) {
  std::vector<uint32_t> expected = oracle(op);
  comparison c;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      uint32_t got = actual(x, y), want = expected[size_t(y) * columns + x];
      int d = channel_difference(got, want);
      c.largest = std::max(c.largest, d);
      if (d > tolerance && c.x < 0) c.x = x, c.y = y, c.actual = got, c.expected = want;
    }
  return c;
}

// The largest difference a family of operators showed, for the run's log.
inline void report_largest(const char* family, int largest) { std::printf("[ largest  ] %s: %d\n", family, largest); }

}  // namespace pixel_pairs
