// libpng decoding behind a plain-data interface. libpng reports errors by longjmp, so every
// call into it happens in a function of png_decode.cpp that holds only plain data and sets
// its own jump point; callers keep their C++ objects outside those frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gool::png {

struct decoder;

// A chunk of the animated-PNG extension met while reading, in file order.
struct animation_chunk {
  uint32_t kind;     // the chunk type as a big-endian word ('acTL', 'fcTL', 'fdAT')
  bool after_image;  // met after the image data of the default image
  size_t offset;     // of its data in decoder_chunk_data
  size_t length;
};

constexpr uint32_t chunk_type(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint8_t(name[3]);
}

// Reads the signature and the header and sets the transformations (8-bit BGR, palette and
// grey expanded, tRNS as alpha, gamma for a 2.2 screen, 3-channel images filled to 4 bytes
// with alpha 255). Null for input that is not a PNG, whose header is damaged or too large, or
// one of whose chunks up to IEND reaches past the end of the input.
// With collect_animation the acTL, fcTL and fdAT chunks are kept for decoder_chunks.
decoder* open_decoder(const uint8_t* data, size_t size, bool collect_animation);
void close_decoder(decoder* d);

uint32_t decoder_width(const decoder* d);
uint32_t decoder_height(const decoder* d);
// Whether the decoded pixels carry alpha (the image had 4 bytes per pixel after the
// transformations; images of 3 are filled with 255).
bool decoder_has_alpha(const decoder* d);

// Reads every row into rows[0..height) (4 bytes per pixel, B, G, R, A), then the chunks after
// the image. False on damaged or truncated data.
bool decode_rows(decoder* d, uint8_t** rows);

// The animation chunks met so far, and the bytes their offsets point into.
const animation_chunk* decoder_chunks(const decoder* d, size_t& count);
const uint8_t* decoder_chunk_data(const decoder* d);

}  // namespace gool::png
