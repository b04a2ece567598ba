// Fuzzes the decompression of the engine's script module with every method: the first byte
// picks the LZF frame, gzip or zlib, the rest is the data, read under a small bound. Reading
// either gives all of the data within the bound or refuses with nothing; and the input
// compressed with the same method reads back unchanged under a bound of exactly its length.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "xdomjs/runtime/compression_methods.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  constexpr qjs::compression_method methods[] = {qjs::compression_method::lzf_frame, qjs::compression_method::gzip,
                                                 qjs::compression_method::zlib};
  qjs::compression_method method = methods[data[0] % 3];
  tool::bytes in(data + 1, size - 1);
  constexpr size_t bound = size_t(4) << 20;

  tool::array<uint8_t> out;
  qjs::decompress_result read = qjs::decompress_bytes(method, in, out, bound);
  if (out.length() > bound) abort();
  if (read != qjs::decompress_result::ok && !out.is_empty()) abort();

  tool::array<uint8_t> packed, back;
  if (!qjs::compress_bytes(method, in, packed)) abort();
  if (qjs::decompress_bytes(method, packed.to_slice(), back, in.length) != qjs::decompress_result::ok) abort();
  if (back.length() != in.length || (in.length && std::memcmp(back.data(), in.start, in.length) != 0)) abort();
  return 0;
}
