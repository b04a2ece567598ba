// A store for the results of work that repeats (shaping or breaking the same texts again):
// values found by the hash of a UTF-16 key, the whole key compared before one answers. A key is
// kept from its second sighting on, so that work done once pays one hash and one set insertion;
// the store is emptied whole when it grows past its bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tool {

template <class V>
class repeat_store {
public:
  // At most max_entries values, and max_units 16-bit units of keys and of what the values
  // hold as their keepers count it.
  repeat_store(size_t max_entries, size_t max_units) : max_entries_(max_entries), max_units_(max_units) {}

  // The value kept for the key; null when there is none. Notes the key as seen.
  const V* find(std::u16string_view key) {
    last_hash_ = std::hash<std::u16string_view>()(key);
    last_keepable_ = false;
    if (seen_.size() >= max_entries_ * 2) seen_.clear();
    if (seen_.insert(last_hash_)) return nullptr;
    auto it = kept_.find(last_hash_);
    if (it == kept_.end()) {
      last_keepable_ = true;
      return nullptr;
    }
    return it->second.key == key ? &it->second.value : nullptr;
  }

  // Where to keep the value for the key of the last find, which found nothing; null when that
  // key was not seen before. `units` is what the value will hold, in 16-bit units.
  V* keep_last(std::u16string_view key, size_t units) {
    if (!last_keepable_) return nullptr;
    last_keepable_ = false;
    units += key.size();
    // One value larger than the whole store is not kept at all.
    if (units > max_units_) return nullptr;
    if (kept_.size() >= max_entries_ || total_units_ + units > max_units_) {
      kept_.clear();
      total_units_ = 0;
    }
    auto [it, added] = kept_.try_emplace(last_hash_);
    if (!added) return nullptr;
    it->second.key.assign(key);
    total_units_ += units;
    return &it->second.value;
  }

private:
  struct entry {
    std::u16string key;
    V value;
  };
  // The hashes seen, in one open-addressed table: most keys are seen once, and a node per
  // sighting would cost more than the look-up.
  class sightings {
  public:
    size_t size() const { return count_ + (zero_seen_ ? 1 : 0); }
    void clear() {
      slots_.clear();
      count_ = 0;
      zero_seen_ = false;
    }
    // True when the hash was not seen before.
    bool insert(size_t hash) {
      if (hash == 0) return !std::exchange(zero_seen_, true);
      if ((count_ + 1) * 2 > slots_.size()) grow();
      size_t mask = slots_.size() - 1;
      for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == hash) return false;
        if (slots_[i] == 0) {
          slots_[i] = hash;
          ++count_;
          return true;
        }
      }
    }

  private:
    void grow() {
      std::vector<size_t> old = std::move(slots_);
      slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
      count_ = 0;
      for (size_t h : old)
        if (h) insert(h);
    }
    std::vector<size_t> slots_;  // 0 marks a free slot; the hash 0 is kept apart
    size_t count_ = 0;
    bool zero_seen_ = false;
  };
  size_t max_entries_, max_units_;
  size_t last_hash_ = 0;
  bool last_keepable_ = false;
  // By the hash of the key; a clash keeps the older entry.
  std::unordered_map<size_t, entry> kept_;
  sightings seen_;
  size_t total_units_ = 0;
};

}  // namespace tool
