// The compression methods of the engine's script module: gzip and zlib streams, and the LZF
// frame (a 4-byte big-endian length and an LZF stream, or 0xFF and the bytes stored as they
// are). Decoding is bounded, so that a small input cannot ask for more than a set amount of
// memory, and a damaged or cut input is an error, never part of the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace qjs {

enum class compression_method { lzf_frame, gzip, zlib };

// "gz" is gzip and "gzip" the zlib framing, the other way round from what the names suggest:
// data already written relies on it. Any other name is the LZF frame.
compression_method compression_method_named(tool::chars name);

// The most bytes one decompression gives.
constexpr size_t max_decompressed_size = size_t(256) << 20;

// Fills out (emptied first); false only when zlib cannot start.
bool compress_bytes(compression_method method, tool::bytes in, tool::array<uint8_t>& out);

enum class decompress_result { ok, damaged, too_large };
// Fills out (emptied first) with all of the data, or answers why not (out then empty). Empty
// input gives empty output with every method.
decompress_result decompress_bytes(compression_method method, tool::bytes in, tool::array<uint8_t>& out,
                                   size_t max_output = max_decompressed_size);

}  // namespace qjs
