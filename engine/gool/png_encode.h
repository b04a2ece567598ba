// libpng writing behind a plain-data interface; the function sets its own jump point, so a
// libpng error never longjmps across C++ frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gool::png {

// Receives encoded bytes; false stops the encoding (out of memory).
using byte_sink = bool (*)(void* context, const uint8_t* bytes, size_t count);

// Writes an 8-bit RGBA PNG (no interlace, fastest compression, the "up" filter) of rows given as
// B, G, R, A bytes with straight alpha. False when libpng or the sink fails.
bool encode_rows(const uint8_t* const* rows, uint32_t width, uint32_t height, byte_sink sink, void* context);

}  // namespace gool::png
