// Fuzzes the LZF decoder over arbitrary streams and output sizes, and checks that whatever
// the compressor makes of the input decodes back to it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tool/containers/array.h"
#include "tool/codecs/lzf.h"

using namespace tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  uint32_t capacity = uint32_t(data[0]) << 8 | data[1];
  const uint8_t* in = data + 2;
  uint32_t length = uint32_t(size - 2);

  array<uint8_t> out(size_t(capacity) + 1);
  out[capacity] = 0xA5;
  uint32_t produced = lzf_decompress(in, length, out.data(), capacity);
  if (produced > capacity || out[capacity] != 0xA5) abort();

  array<uint8_t> stream(size_t(length) + length / 16 + 64);
  uint32_t packed = lzf_compress(in, length, stream.data(), uint32_t(stream.length()));
  if (length && !packed) abort();
  array<uint8_t> back(length);
  if (lzf_decompress(stream.data(), packed, back.data(), length) != length) abort();
  if (length && std::memcmp(back.data(), in, length) != 0) abort();
  return 0;
}
