// Writes GIF files and LZW code streams for tests. Image data is encoded with literal codes
// only, with a clear code often enough that the code width never grows, which is valid LZW
// that any decoder reads; raw code streams exercise what an encoder never writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tool/text/slice.h"

namespace gif_test {

using byte_vector = std::vector<uint8_t>;

// Codes of the given widths packed least significant bit first.
inline byte_vector pack_codes(const std::vector<std::pair<int, int>>& codes_and_widths) {
  byte_vector out;
  uint32_t buffer = 0;
  int bits = 0;
  for (auto [code, width] : codes_and_widths) {
    buffer |= uint32_t(code) << bits;
    bits += width;
    for (; bits >= 8; bits -= 8, buffer >>= 8) out.push_back(uint8_t(buffer));
  }
  if (bits > 0) out.push_back(uint8_t(buffer));
  return out;
}

// The bytes as sub-blocks of at most block_size bytes, with the terminator.
inline byte_vector sub_blocks(const byte_vector& data, size_t block_size = 255) {
  byte_vector out;
  for (size_t i = 0; i < data.size(); i += block_size) {
    size_t n = std::min(block_size, data.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  out.push_back(0);
  return out;
}

// Literal-only LZW codes for the indices, minimum code size m.
inline byte_vector literal_codes(const std::vector<uint8_t>& indices, int m) {
  const int clear = 1 << m, width = m + 1;
  const size_t per_clear = clear > 2 ? size_t(clear - 2) : 1;
  std::vector<std::pair<int, int>> codes;
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % per_clear == 0) codes.push_back({clear, width});
    codes.push_back({indices[i], width});
  }
  codes.push_back({clear + 1, width});
  return pack_codes(codes);
}

inline void put16(byte_vector& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// The exponent field n of a colour table of 2 << n entries holding count colours.
inline int table_bits(size_t count) {
  int n = 0;
  while ((2u << n) < count) ++n;
  return n;
}

struct builder {
  byte_vector out;

  // Colours are 0xRRGGBB; without colours the file has no global table.
  builder& screen(int width, int height, const std::vector<uint32_t>& colours = {}, const char* version = "89a") {
    out = {'G', 'I', 'F', uint8_t(version[0]), uint8_t(version[1]), uint8_t(version[2])};
    put16(out, width);
    put16(out, height);
    out.push_back(colours.empty() ? 0 : uint8_t(0x80 | table_bits(colours.size())));
    out.insert(out.end(), {0, 0});
    table(colours);
    return *this;
  }
  builder& control(int disposal, int delay, int transparent = -1) {
    out.insert(out.end(), {0x21, 0xF9, 4, uint8_t(disposal << 2 | (transparent >= 0 ? 1 : 0))});
    put16(out, delay);
    out.insert(out.end(), {uint8_t(transparent >= 0 ? transparent : 0), 0});
    return *this;
  }
  builder& netscape(int loops) {
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
    put16(out, loops);
    out.push_back(0);
    return *this;
  }
  builder& extension(uint8_t label, const std::string& text) {
    out.insert(out.end(), {0x21, label});
    byte_vector blocks = sub_blocks(byte_vector(text.begin(), text.end()));
    out.insert(out.end(), blocks.begin(), blocks.end());
    return *this;
  }
  // An image descriptor with its colour indices (rows in stream order).
  builder& image(int left, int top, int width, int height, const std::vector<uint8_t>& indices,
                 const std::vector<uint32_t>& local = {}, bool interlaced = false, int m = 2) {
    descriptor(left, top, width, height, local, interlaced);
    out.push_back(uint8_t(m));
    byte_vector blocks = sub_blocks(literal_codes(indices, m));
    out.insert(out.end(), blocks.begin(), blocks.end());
    return *this;
  }
  builder& descriptor(int left, int top, int width, int height, const std::vector<uint32_t>& local = {},
                      bool interlaced = false) {
    out.push_back(0x2C);
    put16(out, left);
    put16(out, top);
    put16(out, width);
    put16(out, height);
    uint8_t packed = interlaced ? 0x40 : 0;
    if (!local.empty()) packed |= uint8_t(0x80 | table_bits(local.size()));
    out.push_back(packed);
    table(local);
    return *this;
  }
  builder& raw(const byte_vector& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return *this;
  }
  builder& trailer() {
    out.push_back(0x3B);
    return *this;
  }
  tool::bytes bytes() const { return tool::bytes(out.data(), out.size()); }

private:
  void table(const std::vector<uint32_t>& colours) {
    if (colours.empty()) return;
    for (size_t i = 0; i < (2u << table_bits(colours.size())); ++i) {
      uint32_t c = i < colours.size() ? colours[i] : 0;
      out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  }
};

}  // namespace gif_test
