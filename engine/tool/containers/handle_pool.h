// The hash pool of shared equal items: interning an item answers the index of a pooled item
// equal to it, pooling a counted copy when there is none, so that equal items exist once.
// Buckets hold (hash, index) entries; items compare only after their hashes matched.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"

namespace tool {

// Items hash themselves and compare with ==.
template <class T>
struct handle_pool_traits {
  static uint32_t hash(const T& item) { return item.hash(); }
  static bool equal(const T& a, const T& b) { return a == b; }
};

template <class T, class Traits = handle_pool_traits<T>>
class handle_pool {
public:
  explicit handle_pool(size_t bucket_count = 32) : buckets_(bucket_count ? bucket_count : 1) {}
  ~handle_pool() { clear(); }
  handle_pool(const handle_pool&) = delete;
  handle_pool& operator=(const handle_pool&) = delete;

  // The index of the pooled item equal to item; a copy of item is pooled when none is
  // (-1 when there is no memory for it).
  int intern(const T& item) { return intern_hashed(item, Traits::hash(item), false); }
  // As intern, but every 101st addition first drops the items that only the pool still holds;
  // the survivors keep their order under new indexes, so an index is good until the next call.
  int intern_sweeping(const T& item) { return intern_hashed(item, Traits::hash(item), true); }

  // The pooled item at index; a shared null handle out of range.
  const handle<T>& item_at(int64_t index) const { return items_.at(index); }
  size_t size() const { return items_.length(); }

  // Empties every bucket, then releases every item.
  void clear() {
    for (auto& b : buckets_) b.release();
    items_.release();
  }

private:
  static constexpr uint32_t sweep_period = 100;

  struct entry {
    uint32_t hash;
    int index;
  };

  int intern_hashed(const T& item, uint32_t h, bool sweeping) {
    auto& bucket = buckets_[h % buckets_.length()];
    for (const entry& e : bucket)
      if (e.hash == h && Traits::equal(*items_[size_t(e.index)], item)) return e.index;
    if (sweeping && ++additions_ > sweep_period) {
      additions_ = 0;
      sweep();
    }
    int index = int(items_.push(handle<T>(new T(item))));
    if (index >= 0) buckets_[h % buckets_.length()].push(entry{h, index});
    return index;
  }

  // Rebuilds the pool from the items someone else holds too, when there is an item to drop.
  void sweep() {
    bool droppable = false;
    for (const handle<T>& it : items_) droppable |= it->get_ref_count() == 1;
    if (!droppable) return;
    for (auto& b : buckets_) b.release();
    array<handle<T>> old(static_cast<array<handle<T>>&&>(items_));
    for (handle<T>& it : old) {
      if (it->get_ref_count() == 1) continue;
      uint32_t h = Traits::hash(*it);
      int index = int(items_.push(it));
      buckets_[h % buckets_.length()].push(entry{h, index});
    }
  }

  array<array<entry>> buckets_;
  array<handle<T>> items_;
  uint32_t additions_ = 0;
};

}  // namespace tool
