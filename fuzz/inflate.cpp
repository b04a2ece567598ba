// Fuzzes the inflate wrappers: gunzip with a size cap, and zlib_transform in both formats.
#include <cstdint>
#include <cstdlib>

#include "tool/containers/array.h"
#include "tool/codecs/gzip.h"

using namespace tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t cap = 1u << 20;
  array<uint8_t> out;
  if (tool::gunzip(bytes(data, size), out, cap) && out.length() > cap) abort();
  if (!tool::gunzip(bytes(data, size), out, cap) && !out.is_empty()) abort();
  for (bool zlib_format : {false, true}) {
    array<uint8_t> inflated;
    tool::zlib_transform(false, bytes(data, size), inflated, zlib_format);
  }
  return 0;
}
