// LZF compression: one pass over the input with a hash of the next three bytes probing a
// table of 32,768 earlier positions; the single candidate there is taken when it matches.
// Every room test is strict, so the output must be one byte longer than the stream.
#include <cstring>

#include "tool/containers/array.h"
#include "tool/codecs/lzf.h"

namespace tool {

namespace {

constexpr uint32_t table_size = 1u << 15;
constexpr uint32_t max_literal = 32;
constexpr uint32_t max_offset = 1u << 13;
constexpr uint32_t max_match = 264;

inline uint32_t slot_of(uint32_t h) { return ((((h >> 4) ^ h) >> 5) + 3 * h) & (table_size - 1); }

class compressor {
public:
  compressor(const uint8_t* in, uint32_t in_length, uint8_t* out, uint32_t out_capacity)
      : in_(in), end_(in_length), out_(out), capacity_(out_capacity), table_(table_size) {}

  uint32_t run() {
    if (end_ == 0 || table_.length() != table_size) return 0;
    if (end_ >= 2) hash_ = (uint32_t(in_[0]) << 8) | in_[1];
    while (ip_ + 2 < end_) {
      uint32_t ref = probe(ip_);
      uint32_t length = match_length(ref);
      if (length) {
        if (!emit_match(ip_ - ref - 1, length)) return 0;
        for (uint32_t p = ip_ + 1; p < ip_ + length; ++p) probe(p);
        ip_ += length;
      } else if (!take_literal()) {
        return 0;
      }
    }
    while (ip_ < end_)
      if (!take_literal()) return 0;
    if (lit_ && !flush_literals()) return 0;
    return op_;
  }

private:
  // Hashes the three bytes at p into the table; answers the position stored there before.
  uint32_t probe(uint32_t p) {
    hash_ = (hash_ << 8) | in_[p + 2];
    uint32_t& slot = table_[slot_of(hash_)];
    uint32_t ref = slot;
    slot = p;
    return ref;
  }

  // 0 when no match starts at ip against ref, else its length (3 to 264).
  uint32_t match_length(uint32_t ref) const {
    if (ref == 0 || ip_ - ref - 1 >= max_offset || ip_ + 4 >= end_) return 0;
    if (std::memcmp(in_ + ref, in_ + ip_, 3) != 0) return 0;
    uint32_t max = end_ - ip_ - 2;
    if (max > max_match) max = max_match;
    uint32_t length = 3;
    while (length < max && in_[ref + length] == in_[ip_ + length]) ++length;
    return length;
  }

  bool room_for(uint32_t count) const { return uint64_t(op_) + count < capacity_; }

  bool flush_literals() {
    if (!room_for(lit_ + 1)) return false;
    out_[op_++] = uint8_t(lit_ - 1);
    std::memcpy(out_ + op_, in_ + ip_ - lit_, lit_);
    op_ += lit_;
    lit_ = 0;
    return true;
  }

  bool take_literal() {
    ++lit_;
    ++ip_;
    return lit_ < max_literal || flush_literals();
  }

  bool emit_match(uint32_t offset, uint32_t length) {
    if (!room_for(lit_ + 4)) return false;
    if (lit_) flush_literals();
    uint32_t n = length - 2;
    if (n < 7) {
      out_[op_++] = uint8_t((n << 5) + (offset >> 8));
    } else {
      out_[op_++] = uint8_t((offset >> 8) + 0xE0);
      out_[op_++] = uint8_t(n - 7);
    }
    out_[op_++] = uint8_t(offset);
    return true;
  }

  const uint8_t* in_;
  uint32_t end_;
  uint8_t* out_;
  uint32_t capacity_;
  array<uint32_t> table_;
  uint32_t hash_ = 0;
  uint32_t ip_ = 0;
  uint32_t op_ = 0;
  uint32_t lit_ = 0;
};

}  // namespace

uint32_t lzf_compress(const uint8_t* in, uint32_t in_length, uint8_t* out, uint32_t out_capacity) {
  return compressor(in, in_length, out, out_capacity).run();
}

}  // namespace tool
