// The ids of the short names a parse meets again and again, kept for the parse: a table of
// slots by a hash of the name's bytes, each slot holding the last name that fell in it. The
// registries answer a name under their lock; a kept answer is read without it. A name is held
// zero-padded in two words, so that hashing and comparing it take a few word steps whatever
// its bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "tool/text/ascii.h"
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
    if (name.length > longest) return k;
    char bytes[sizeof k.words] = {};
    for (size_t i = 0; i < name.length; ++i) bytes[i] = lower_case ? tool::ascii::to_lower(name[i]) : name[i];
    std::memcpy(k.words, bytes, sizeof bytes);
    k.length = uint8_t(name.length);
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
  // The top byte of a multiplicative mix of both words.
  static size_t slot_of(const key& k) {
    uint64_t h = (k.words[0] ^ (k.words[1] + k.length) * 0x9E3779B97F4A7C15ull) * 0xFF51AFD7ED558CCDull;
    return size_t(h >> 56) % slot_count;
  }

  slot slots_[slot_count];
};

}  // namespace html
