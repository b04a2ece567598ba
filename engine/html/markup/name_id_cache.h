// The ids of the short names a parse meets again and again, kept for the parse: a table of
// slots by a hash of the name's bytes, each slot holding the last name that fell in it. The
// registries answer a name under their lock; a kept answer is read without it.
#pragma once

#include <cstdint>
#include <cstring>

#include "tool/containers/hash.h"
#include "tool/text/slice.h"

namespace html {

class name_id_cache {
public:
  // Longer names are not kept.
  static constexpr size_t longest = 14;

  // The kept id of the name; false when none is.
  bool find(tool::chars name, int32_t& id) const {
    const slot& s = slots_[slot_of(name)];
    if (s.length != name.length || std::memcmp(s.name, name.start, name.length) != 0) return false;
    id = s.id;
    return true;
  }
  void keep(tool::chars name, int32_t id) {
    if (name.length > longest) return;
    slot& s = slots_[slot_of(name)];
    std::memcpy(s.name, name.start, name.length);
    s.length = uint8_t(name.length);
    s.id = id;
  }

private:
  static constexpr size_t slot_count = 256;
  struct slot {
    char name[longest];
    uint8_t length = 0xFF;  // none
    int32_t id = 0;
  };
  static size_t slot_of(tool::chars name) {
    uint32_t h = tool::fnv1a_hash(name.start, name.length);
    return (h ^ h >> 16) % slot_count;
  }

  slot slots_[slot_count];
};

}  // namespace html
