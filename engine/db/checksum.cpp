// The checksum's rounds: each 32-byte block gives one word to each lane; the lanes, the length
// and the seed are folded together and mixed at the end.
#include "db/checksum.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace db {

namespace {

// Hashes a byte stream in 32-byte blocks, with add holding back an incomplete block until later
// bytes fill it. The two functions at the end seed a sum with an object id and feed it a page or a
// record.
constexpr uint64_t prime1 = 0x9E3779B185EBCA87ull, prime2 = 0xC2B2AE3D27D4EB4Full, prime3 = 0x165667B19E3779F9ull;

uint64_t round_of(uint64_t lane, uint64_t word) { return std::rotl(lane + word * prime2, 31) * prime1; }

}  // namespace

dbChecksum::dbChecksum(uint32_t seed)
    : lanes_{seed + prime1 + prime2, seed + prime2, seed, seed - prime1} {}

void dbChecksum::block(const uint8_t* at) {
  for (int i = 0; i < 4; ++i) {
    uint64_t word;
    memcpy(&word, at + 8 * i, 8);
    lanes_[i] = round_of(lanes_[i], word);
  }
}

void dbChecksum::add(const void* bytes, size_t n) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  total_ += n;
  if (pending_n_) {
    size_t take = std::min<size_t>(n, 32 - pending_n_);
    memcpy(pending_ + pending_n_, at, take);
    pending_n_ += uint32_t(take);
    at += take;
    n -= take;
    // The block is still incomplete, and going on would reset pending_n_ and lose the bytes
    // gathered so far.
    if (pending_n_ < 32) return;
    block(pending_);
    pending_n_ = 0;
  }
  for (; n >= 32; at += 32, n -= 32) block(at);
  memcpy(pending_, at, n);
  pending_n_ = uint32_t(n);
}

uint32_t dbChecksum::value() const {
  // Padding and the last block go to a copy, so value changes nothing and more bytes can be added
  // afterwards. Zero padding alone would make short inputs collide, hence total_ in the fold.
  dbChecksum last = *this;
  if (pending_n_) {
    memset(last.pending_ + pending_n_, 0, 32 - pending_n_);
    last.block(last.pending_);
  }
  uint64_t h = std::rotl(last.lanes_[0], 1) + std::rotl(last.lanes_[1], 7) + std::rotl(last.lanes_[2], 12) +
               std::rotl(last.lanes_[3], 18) + total_ * prime3;
  h ^= h >> 33;
  h *= prime2;
  h ^= h >> 29;
  h *= prime3;
  h ^= h >> 32;
  return uint32_t(h) ? uint32_t(h) : 1;
}

uint32_t page_checksum(uint32_t id, const uint8_t* page) {
  static constexpr uint8_t zeros[4] = {};
  dbChecksum sum(id);
  sum.add(page, 4);
  // Zeros stand in for the stored sum, so 4 + 4 + 4088 bytes still make 128 whole blocks.
  sum.add(zeros, 4);
  sum.add(page + 8, 4088);
  return sum.value();
}

uint32_t record_checksum(uint32_t id, const uint8_t* record, uint32_t size) {
  dbChecksum sum(id);
  sum.add(record, size);
  return sum.value();
}

}  // namespace db
