// Deflate streams over zlib: decoding gzip content, and compressing or decompressing whole
// buffers in the gzip (RFC 1952) or zlib (RFC 1950) format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class T>
class array;

// Decodes a gzip stream into out (emptied first); its buffer grows geometrically up to
// max_output bytes. True for a complete stream and for one cut short (out holds what was
// decoded; callers that need completeness compare lengths); false for damaged data (a bad
// header, block or check value) and for output that would pass max_output, out then empty.
bool gunzip(bytes in, array<uint8_t>& out, size_t max_output);

// Compresses (compress set) or decompresses the whole input, appending to out; the zlib
// format when zlib_format is set, else gzip. True when the stream reached its end; false
// for damaged or cut data and when the output would pass max_output bytes (out then holds
// what was made up to that point).
bool zlib_transform(bool compress, bytes in, array<uint8_t>& out, bool zlib_format, size_t max_output = SIZE_MAX);

}  // namespace tool
