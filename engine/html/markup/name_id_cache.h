// The ids of the short names a parse meets again and again, kept for the parse: a table of
// slots by a hash of the name's bytes, each slot holding the last name that fell in it. The
// registries answer a name under their lock; a kept answer is read without it. A name is held
// zero-padded in two words, so that hashing and comparing it take a few word steps whatever
// its bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "tool/text/slice.h"

namespace html {

class name_id_cache {
public:
  // Longer names are not kept.
  static constexpr size_t longest = 14;

  // A name as the cache holds it; one longer than `longest` is never found nor kept.
  struct key {
    uint64_t words[2] = {0, 0};
    uint8_t length = none;
  };
  // The key of the name, its ASCII letters in lower case when asked.
  static key key_of(tool::chars name, bool lower_case) {
    key k;
    size_t n = name.length;
    if (n > longest) return k;
    k.words[0] = n >= 8 ? load(name.start, 8) : load(name.start, n);
    k.words[1] = n > 8 ? load(name.start + 8, n - 8) : 0;
    if (lower_case) {
      k.words[0] = ascii_lower(k.words[0]);
      k.words[1] = ascii_lower(k.words[1]);
    }
    k.length = uint8_t(n);
    return k;
  }

  // The kept id of the name; false when none is.
  bool find(const key& k, int32_t& id) const {
    if (k.length == none) return false;
    const slot& s = slots_[slot_of(k)];
    if (s.name.length != k.length || s.name.words[0] != k.words[0] || s.name.words[1] != k.words[1]) return false;
    id = s.id;
    return true;
  }
  void keep(const key& k, int32_t id) {
    if (k.length == none) return;
    slot& s = slots_[slot_of(k)];
    s.name = k;
    s.id = id;
  }

private:
  static constexpr uint8_t none = 0xFF;
  static constexpr size_t slot_count = 256;
  struct slot {
    key name;
    int32_t id = 0;
  };
  // n bytes (at most 8) as a zero-padded little-endian word, in at most three loads: two
  // overlapping halves, or the first, middle and last byte.
  static uint64_t load(const char* p, size_t n) {
    if (n >= 4) {
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      return first | uint64_t(last) << (8 * (n - 4));
    }
    if (n == 0) return 0;
    return uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << (8 * (n / 2)) |
           uint64_t(uint8_t(p[n - 1])) << (8 * (n - 1));
  }
  // The word's ASCII capitals in lower case, eight bytes at once: a byte's top bit tells
  // whether its low seven bits reach "A", and whether they pass "Z", without carries between
  // bytes.
  static uint64_t ascii_lower(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ull, tops = ones * 0x80;
    uint64_t low = w & ~tops;
    uint64_t from_a = low + ones * (0x80 - 'A'), past_z = low + ones * (0x7F - 'Z');
    return w | (from_a & ~past_z & ~w & tops) >> 2;
  }
  // The top byte of a multiplicative mix of both words.
  static size_t slot_of(const key& k) {
    uint64_t h = (k.words[0] ^ (k.words[1] + k.length) * 0x9E3779B97F4A7C15ull) * 0xFF51AFD7ED558CCDull;
    return size_t(h >> 56) % slot_count;
  }

  slot slots_[slot_count];
};

}  // namespace html
