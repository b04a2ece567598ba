// Cursor files made by the tests: .cur/.ico directories of DIB pictures at any depth, and
// RIFF "ACON" animations of such files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cursor_fixtures {

// argb must hold width * height words, as dib indexes it without a check.
struct picture {
  int width = 0, height = 0, bits = 32, hot_x = 0, hot_y = 0;
  // Straight ARGB words, rows top first. Below 32 bits, alpha 0 sets the mask bit and every
  // other pixel is written opaque; colours go into a palette at 1, 4 and 8 bits.
  std::vector<uint32_t> argb;
};

// Writes the low 16 bits, low byte first, and drops the rest; put32 relies on this for its two
// halves.
inline void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Builds the picture as icon files store it: a 40-byte header, the palette if there is one, the
// colour rows and then the 1-bit mask rows, both bottom row first. The header's height is doubled
// because it counts both sets of rows.
inline std::vector<uint8_t> dib(const picture& p) {
  std::vector<uint32_t> palette;
  auto index_of = [&](uint32_t c) {
    // Without alpha, transparent and opaque pixels of one colour share a palette entry.
    c &= 0xFFFFFF;
    for (size_t i = 0; i < palette.size(); ++i)
      if (palette[i] == c) return uint32_t(i);
    palette.push_back(c);
    return uint32_t(palette.size() - 1);
  };
  // The palette is written before the pixels, so all colours are collected first; the later
  // index_of calls then only look them up.
  for (uint32_t c : p.argb) if (p.bits <= 8) index_of(c);
  std::vector<uint8_t> out;
  put32(out, 40), put32(out, p.width), put32(out, 2 * p.height), put16(out, 1), put16(out, p.bits);
  for (int i = 0; i < 6; ++i) put32(out, 0);
  if (p.bits <= 8) {
    // Fills the palette with black up to its full size, 16 entries at 4 bits. A picture must not
    // use more colours than that, or its indexes would point past the table.
    palette.resize(size_t(1) << p.bits);
    for (uint32_t c : palette) put32(out, c);
  }
  // Rows are padded to 4 bytes: 8 pixels at 24 bits take 24 bytes, and 8 pixels at 1 bit take 4
  // instead of 1.
  size_t stride = (size_t(p.width) * p.bits + 31) / 32 * 4, mask_stride = (size_t(p.width) + 31) / 32 * 4;
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < p.width; ++x) {
      uint32_t c = p.argb[size_t(y) * p.width + x];
      if (p.bits == 32) for (int k = 0; k < 4; ++k) row[4 * x + k] = uint8_t(c >> (8 * k));
      else if (p.bits == 24) for (int k = 0; k < 3; ++k) row[3 * x + k] = uint8_t(c >> (8 * k));
      else {
        int per_byte = 8 / p.bits;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and x = 1 by
        // 0.
        row[x / per_byte] |= uint8_t(index_of(c) << ((per_byte - 1 - x % per_byte) * p.bits));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mask_stride, 0);
    for (int x = 0; x < p.width; ++x)
      if (!(p.argb[size_t(y) * p.width + x] >> 24)) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// type 2 a cursor file, 1 an icon file.
inline std::vector<uint8_t> directory(const std::vector<picture>& pictures, uint16_t type = 2) {
  std::vector<uint8_t> out;
  put16(out, 0), put16(out, type), put16(out, uint32_t(pictures.size()));
  std::vector<std::vector<uint8_t>> data;
  // Picture data begins after the header and all entries, at 6 + 32 = 38 for two pictures.
  size_t offset = 6 + 16 * pictures.size();
  for (const picture& p : pictures) {
    data.push_back(dib(p));
    // A width or height of 256 is cut to 0, which is how the format writes 256.
    out.push_back(uint8_t(p.width)), out.push_back(uint8_t(p.height)), out.push_back(0), out.push_back(0);
    put16(out, p.hot_x), put16(out, p.hot_y), put32(out, uint32_t(data.back().size())), put32(out, uint32_t(offset));
    offset += data.back().size();
  }
  for (const auto& d : data) out.insert(out.end(), d.begin(), d.end());
  return out;
}

inline void chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
  out.insert(out.end(), id, id + 4);
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  // RIFF chunks start at even offsets; the padding byte is not counted in the size written above.
  if (body.size() & 1) out.push_back(0);
}

// Steps show `sequence` (frame indexes) for `rates` jiffies each; empty lists are left out.
inline std::vector<uint8_t> animation(const std::vector<std::vector<uint8_t>>& frames, uint32_t steps,
                                      uint32_t default_rate, const std::vector<uint32_t>& rates,
                                      const std::vector<uint32_t>& sequence) {
  std::vector<uint8_t> header;
  put32(header, 36), put32(header, uint32_t(frames.size())), put32(header, steps);
  for (int i = 0; i < 4; ++i) put32(header, 0);
  // The 2 announces a "seq " chunk, so it has to agree with the condition that writes that chunk
  // below.
  put32(header, default_rate), put32(header, 1 | (sequence.empty() ? 0 : 2));
  std::vector<uint8_t> body = {'A', 'C', 'O', 'N'};
  chunk(body, "anih", header);
  auto words = [](const std::vector<uint32_t>& v) {
    std::vector<uint8_t> out;
    for (uint32_t w : v) put32(out, w);
    return out;
  };
  if (!rates.empty()) chunk(body, "rate", words(rates));
  if (!sequence.empty()) chunk(body, "seq ", words(sequence));
  std::vector<uint8_t> list = {'f', 'r', 'a', 'm'};
  for (const auto& f : frames) chunk(list, "icon", f);
  chunk(body, "LIST", list);
  std::vector<uint8_t> out;
  chunk(out, "RIFF", body);
  return out;
}

// A picture of one colour with a transparent left column.
inline picture solid(int size, uint32_t colour, int bits = 32, int hot_x = 0, int hot_y = 0) {
  picture p{size, size, bits, hot_x, hot_y, std::vector<uint32_t>(size_t(size) * size, colour)};
  // At palette depths this makes black entry 0, since the first pixel is now 0; one colour plus
  // black still fits the two entries of a 1-bit picture.
  for (int y = 0; y < size; ++y) p.argb[size_t(y) * size] = 0;
  return p;
}

}  // namespace cursor_fixtures
