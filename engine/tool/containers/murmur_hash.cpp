// MurmurHash3 (x86, 32-bit result) with the seed the style code hashes programs with: four-byte
// blocks mixed in turn, the tail folded in, then the finalisation avalanche.
#include <bit>

#include "tool/codecs/byte_order.h"
#include "tool/containers/hash.h"

namespace tool {

namespace {

constexpr uint32_t murmur_c1 = 0xcc9e2d51u;
constexpr uint32_t murmur_c2 = 0x1b873593u;

uint32_t murmur_scramble(uint32_t k) { return std::rotl(k * murmur_c1, 15) * murmur_c2; }

}  // namespace

uint32_t murmur_hash(const void* bytes, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint32_t h = 37;
  size_t blocks = count / 4;
  for (size_t i = 0; i < blocks; ++i) {
    h ^= murmur_scramble(load_le32(p + i * 4));
    h = std::rotl(h, 13) * 5 + 0xe6546b64u;
  }
  const uint8_t* tail = p + blocks * 4;
  uint32_t k = 0;
  switch (count & 3) {
    case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1: k ^= tail[0]; h ^= murmur_scramble(k);
  }
  h ^= uint32_t(count);
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

}  // namespace tool
