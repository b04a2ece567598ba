// A hash table from keys to slot numbers with open addressing (linear probing, a power-of-two
// size kept at most half full, removal by shifting back): no allocation per entry, so that
// arming and killing a timer costs no more than a few probes. It shrinks again once an eighth
// full: after a burst, a few live keys scattered over a large table would miss the cache on
// every probe.
#pragma once

#include <cstdint>
#include <vector>

namespace html {

template <class K, class Hash>
class slot_table {
public:
  static constexpr uint32_t none = ~0u;

  uint32_t find(const K& key) const {
    size_t at = cell_of(key);
    return at == npos ? none : cells_[at].slot;
  }
  // Inserts the key or gives it the new slot.
  void put(const K& key, uint32_t slot) {
    if ((count_ + 1) * 2 > cells_.size()) resize(cells_.empty() ? least_size : cells_.size() * 2);
    for (size_t i = home(key);; i = next(i)) {
      cell& c = cells_[i];
      if (c.slot == none) {
        // Field by field: a cell built on the stack and copied whole is read back before its
        // stores have landed, which stalls.
        c.key = key;
        c.slot = slot;
        ++count_;
        return;
      }
      if (c.key == key) {
        c.slot = slot;
        return;
      }
    }
  }
  void erase(const K& key) { erase_cell(cell_of(key)); }
  // Erases the key only while it gives that slot (another may have taken the key over).
  void erase(const K& key, uint32_t slot) {
    size_t at = cell_of(key);
    if (at != npos && cells_[at].slot == slot) erase_cell(at);
  }

private:
  struct cell {
    K key{};
    uint32_t slot = none;
  };
  static constexpr size_t npos = ~size_t(0);
  static constexpr size_t least_size = 16;

  void erase_cell(size_t hole) {
    if (hole == npos) return;
    // Entries after the hole that would not be found past it move back into it.
    for (size_t j = next(hole); cells_[j].slot != none; j = next(j)) {
      size_t wanted = home(cells_[j].key);
      if (((j - wanted) & mask()) >= ((j - hole) & mask())) {
        cells_[hole] = cells_[j];
        hole = j;
      }
    }
    cells_[hole].slot = none;
    --count_;
    if (cells_.size() > least_size && count_ * 8 <= cells_.size()) resize(cells_.size() / 2);
  }

  size_t mask() const { return cells_.size() - 1; }
  size_t home(const K& key) const { return Hash{}(key) & mask(); }
  size_t next(size_t i) const { return (i + 1) & mask(); }
  size_t cell_of(const K& key) const {
    if (cells_.empty()) return npos;
    for (size_t i = home(key);; i = next(i)) {
      if (cells_[i].slot == none) return npos;
      if (cells_[i].key == key) return i;
    }
  }
  void resize(size_t size) {
    std::vector<cell> old(size);
    old.swap(cells_);
    count_ = 0;
    for (const cell& c : old)
      if (c.slot != none) put(c.key, c.slot);
  }

  std::vector<cell> cells_;
  size_t count_ = 0;
};

}  // namespace html
