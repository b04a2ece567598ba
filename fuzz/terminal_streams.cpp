// Fuzzes the terminal screen with byte streams: the first two bytes pick the screen's size,
// the third where the stream is split across two writes, and a fourth the size it is resized
// to between them. After every write the caret is on the screen and every cell holds a scalar
// value; a write may cost at most a screenful of work per byte it was given.
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "html/behaviors/terminal_screen.h"

namespace {

void check(const html::behavior::terminal_screen& s) {
  if (s.caret_row >= s.row_count || s.caret_column >= s.column_count) abort();
  for (uint64_t row = 0; row < s.row_count; ++row)
    for (uint64_t column = 0; column < s.column_count; ++column) {
      uint32_t cp = s.cell(row, column).code_point;
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  html::behavior::terminal_screen s;
  if (!s.resize(2 + data[0] % 40, 2 + data[1] % 120)) abort();
  size_t split = size == 4 ? 0 : data[2] % (size - 4);
  uint8_t resized = data[3];
  const uint8_t* stream = data + 4;
  size_t length = size - 4;
  auto start = std::chrono::steady_clock::now();
  if (split) s.write(stream, split);
  check(s);
  if (resized & 0x80) s.resize(2 + resized % 30, 2 + (resized >> 2) % 90);
  if (length > split) s.write(stream + split, length - split);
  check(s);
  // A screenful (at most 3,000 cells here) per byte, at a generous price per cell.
  auto spent = std::chrono::steady_clock::now() - start;
  if (spent > std::chrono::milliseconds(200) + std::chrono::microseconds(50) * length) abort();
  return 0;
}
