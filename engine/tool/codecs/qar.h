// The resource archive reader. An archive ("QAr\0", little-endian) holds a ternary search tree
// over lower-cased UTF-16 names, 12-byte entry records and the entries' bytes, stored or
// LZF-packed. The reader works straight over bytes it does not own: stored entries are
// slices of them, packed entries are unpacked once into a per-entry cache.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"

namespace tool {

class qar : public resource_x<qar> {
public:
  struct node {
    uint16_t ch;  // lower-cased code unit; 0 ends a name
    uint16_t lo;
    uint16_t eq;  // in a node whose ch is 0: the entry number, from 1
    uint16_t hi;
  };
  struct entry {
    uint32_t offset;  // from the first byte of the archive
    uint32_t stored_size;
    uint32_t unpacked_size;  // 0: stored as is
  };

  static constexpr uint8_t magic[4] = {'Q', 'A', 'r', 0};

  // Parses the index over data, which must outlive the archive unchanged. False, with empty
  // tables, for a wrong magic or an index that does not fit in data.
  bool open(bytes data);

  // The named entry's bytes; "#n" is entry n counted from 0. Empty when absent or damaged.
  // Unpacking is refused once the entries unpacked would exceed what the archive's bytes can
  // expand to (entries of a sound archive do not overlap), so overlapping damaged entries
  // cannot make the cache grow without bound.
  bytes get(wchars name);
  bytes get_by_index(uint32_t index);

  size_t node_count() const { return nodes_.length(); }
  size_t entry_count() const { return entries_.length(); }
  chars get_type_name() const override { return chars("tool.qar"); }

private:
  // The entry number (from 1) reached by the name in the tree, or 0.
  uint32_t find(wchars name) const;
  bytes produce(uint32_t index);
  bytes unpack(uint32_t index, bytes stored);

  array<node> nodes_;
  array<entry> entries_;
  array<array<uint8_t>> unpacked_;
  uint64_t unpacked_total_ = 0;
  bytes data_;
};

}  // namespace tool
