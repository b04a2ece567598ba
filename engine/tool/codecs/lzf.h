// LZF: a small, fast byte compressor. A stream is a sequence of literal runs (1 to 32 bytes)
// and back-references (3 to 264 bytes from at most 8,192 bytes back); it has no header, end
// marker or checksum, so whoever stores it records both lengths.
#pragma once

#include <cstdint>

namespace tool {

// The stream length, or 0 when it does not fit (the buffer must be at least one byte longer
// than the stream) or the input is empty.
uint32_t lzf_compress(const uint8_t* in, uint32_t in_length, uint8_t* out, uint32_t out_capacity);

// The number of bytes produced, or 0 with errno E2BIG when the output would overflow, or
// EINVAL when a back-reference points before the output or an item runs past the stream.
// Decoding stops with success once the output is full.
uint32_t lzf_decompress(const uint8_t* in, uint32_t in_length, uint8_t* out, uint32_t out_capacity);

// The most bytes one stream byte can stand for: a 3-byte item giving 264 bytes.
constexpr uint32_t lzf_max_expansion = 88;

}  // namespace tool
