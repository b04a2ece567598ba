// Device-independent bitmap data as BMP files and icon entries hold it: the info header
// (core, 40-byte and the larger versions), colour masks, palette and padded pixel rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wic {

struct dib_layout {
  uint32_t width = 0;
  uint32_t height = 0;  // the rows of colour data (an icon's header counts its mask too)
  bool top_down = false;
  uint16_t bits = 0;
  bool has_alpha_mask = false;  // bit fields with an alpha mask
  uint32_t masks[4] = {};       // red, green, blue, alpha for 16 and 32 bits
  std::vector<uint32_t> palette;  // B, G, R, 255 words
};

// Reads the info header at `data` and what follows it (masks, palette); `header_end` is then
// the offset just after the palette. False for headers it cannot decode (compressed rows).
bool read_dib_header(const uint8_t* data, size_t size, dib_layout& layout, size_t& header_end);

// The byte length of one padded row.
uint64_t dib_row_bytes(uint32_t width, uint16_t bits);

// Writes the colour rows, top first, as B, G, R, A words; false when `pixels` is too short.
bool read_dib_rows(const dib_layout& layout, const uint8_t* pixels, size_t size, uint8_t* out, size_t stride);

// The largest side of a DIB that arrives from outside (the clipboard, a drop, StretchDIBits).
inline constexpr uint32_t max_dib_side = 16384;

struct dib_image {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bgra;  // top-down rows of B, G, R, A
};

// A DIB's pixels: its header (with masks and palette) at `header`, its rows at `pixels`, or
// right after the palette when `pixels` is null (a packed DIB). False for a header it cannot
// decode, a side above max_dib_side, or rows shorter than the header says.
bool decode_dib(const uint8_t* header, size_t header_size, const uint8_t* pixels, size_t pixel_size, dib_image& out);

}  // namespace wic
