// LZF decompression: literal runs are copied in blocks, back-references byte by byte so that
// an overlapping source repeats its pattern. Every read stays inside the stream.
#include <cerrno>
#include <cstring>

#include "tool/codecs/lzf.h"

namespace tool {

namespace {

uint32_t fail(int error) {
  errno = error;
  return 0;
}

}  // namespace

uint32_t lzf_decompress(const uint8_t* in, uint32_t in_length, uint8_t* out, uint32_t out_capacity) {
  uint32_t ip = 0, op = 0;
  while (ip < in_length && op < out_capacity) {
    uint32_t control = in[ip++];
    if (control < 32) {
      uint32_t run = control + 1;
      if (uint64_t(op) + run > out_capacity) return fail(E2BIG);
      if (uint64_t(ip) + run > in_length) return fail(EINVAL);
      std::memcpy(out + op, in + ip, run);
      ip += run;
      op += run;
      continue;
    }
    uint32_t length = control >> 5;
    if (length == 7) {
      if (ip >= in_length) return fail(EINVAL);
      length += in[ip++];
    }
    if (ip >= in_length) return fail(EINVAL);
    uint32_t distance = ((control & 31) << 8) + 1 + in[ip++];
    if (uint64_t(op) + length + 2 > out_capacity) return fail(E2BIG);
    if (distance > op) return fail(EINVAL);
    const uint8_t* from = out + op - distance;
    for (uint32_t i = 0; i < length + 2; ++i) out[op + i] = from[i];
    op += length + 2;
  }
  return op;
}

}  // namespace tool
