// A store for the results of work that repeats (shaping or breaking the same texts again):
// values found by the hash of a UTF-16 key, the whole key compared before one answers. A key is
// kept from its second sighting on, so that work done once pays one hash and one set insertion;
// the store is emptied whole when it grows past its bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
    if (seen_.insert(last_hash_).second) return nullptr;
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
  size_t max_entries_, max_units_;
  size_t last_hash_ = 0;
  bool last_keepable_ = false;
  // By the hash of the key; a clash keeps the older entry.
  std::unordered_map<size_t, entry> kept_;
  std::unordered_set<size_t> seen_;
  size_t total_units_ = 0;
};

}  // namespace tool
