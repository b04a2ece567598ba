// Interning pools: each distinct item gets one index for the life of the pool, unless the pool
// is swept, which renumbers the items it keeps. The pool carries a mutex that its users hold
// around lookups and sweeps.
#pragma once

#include "tool/containers/array.h"
#include "tool/containers/hash.h"
#include "tool/lock.h"

namespace tool {

template <class T>
struct pool_traits {
  static uint32_t hash(const T& item) { return hash_of(item); }
  template <class Q>
  static uint32_t hash(const Q& item) { return hash_of(item); }
  template <class Q>
  static bool equal(const T& a, const Q& b) { return a == b; }
};

template <class T, class Traits = pool_traits<T>>
class pool {
public:
  explicit pool(size_t bucket_count = 36) : buckets_(bucket_count ? bucket_count : 1) {}
  virtual ~pool() {
    auto_lock guard(lock_);
    for (auto& b : buckets_) b.release();
    items_.release();
  }

  // The index of an equal item; when absent, a copy is added if add is set, else -1.
  template <class Q>
  int64_t find_or_add(const Q& item, bool add = true) {
    uint32_t h = Traits::hash(item);
    auto& bucket = buckets_[h % buckets_.length()];
    for (const entry& e : bucket)
      if (e.hash == h && Traits::equal(items_[size_t(e.index)], item)) return e.index;
    if (!add) return -1;
    int32_t index = int32_t(items_.push(T(item)));
    bucket.push(entry{h, index});
    return index;
  }

  // Drops the items keep answers false for and renumbers the others in their order; how many
  // went. Only for pools whose users keep copies of the items, never their indices.
  template <class Keep>
  size_t sweep(Keep keep) {
    array<T> kept;
    for (T& item : items_)
      if (keep(item)) kept.push(std::move(item));
    size_t dropped = items_.length() - kept.length();
    items_ = std::move(kept);
    for (auto& b : buckets_) b.clear();
    for (size_t i = 0; i < items_.length(); ++i) {
      uint32_t h = Traits::hash(items_[i]);
      buckets_[h % buckets_.length()].push(entry{h, int32_t(i)});
    }
    return dropped;
  }

  const T& item_at(int64_t index) const { return items_.at(index); }
  size_t size() const { return items_.length(); }
  mutex& get_lock() { return lock_; }

private:
  struct entry {
    uint32_t hash;
    int32_t index;
  };
  array<array<entry>> buckets_;
  array<T> items_;
  mutex lock_;
};

}  // namespace tool
