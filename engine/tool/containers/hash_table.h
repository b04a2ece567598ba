// The hash map of registries and caches: a fixed number of buckets chosen by the owner,
// each an array of {hash, key, item index}, and the values in insertion order.
#pragma once

#include "tool/containers/array.h"
#include "tool/containers/hash.h"

namespace tool {

template <class K, class V>
class hash_table {
public:
  explicit hash_table(size_t bucket_count = 32) : buckets_(bucket_count ? bucket_count : 1) {}
  virtual ~hash_table() = default;

  // The item index of key; when absent, a new default item if create is set, else -1.
  template <class Q>
  int64_t get_index(const Q& key, bool create) {
    uint32_t h = hash_of(key);
    auto& bucket = buckets_[h % buckets_.length()];
    for (const entry& e : bucket)
      if (e.hash == h && e.key == key) return e.index;
    if (!create) return -1;
    int32_t index = int32_t(values_.length());
    values_.resize(values_.length() + 1);
    bucket.push(entry{h, K(key), index});
    return index;
  }
  template <class Q>
  int64_t get_index(const Q& key) const {
    return const_cast<hash_table*>(this)->get_index(key, false);
  }
  template <class Q>
  bool exists(const Q& key) const { return get_index(key) >= 0; }

  const V& value_at(int64_t index) const { return values_.at(index); }
  V& operator[](size_t index) { return values_[index]; }
  // The value of key, created with the default when absent.
  template <class Q>
  V& operator()(const Q& key) { return values_[size_t(get_index(key, true))]; }
  template <class Q>
  bool find(const Q& key, V& out) const {
    int64_t i = get_index(key);
    if (i < 0) return false;
    out = values_[size_t(i)];
    return true;
  }

  size_t size() const { return values_.length(); }
  slice<V> values() const { return values_.to_slice(); }
  // The keys in insertion order, matching values().
  array<K> keys() const {
    array<K> out;
    out.resize(values_.length());
    for (const auto& b : buckets_)
      for (const entry& e : b) out[size_t(e.index)] = e.key;
    return out;
  }
  void clear() {
    for (auto& b : buckets_) b.release();
    values_.release();
  }
  // Removes the item of key; the items after it move down one place, keeping their order.
  template <class Q>
  bool remove(const Q& key) {
    uint32_t h = hash_of(key);
    auto& bucket = buckets_[h % buckets_.length()];
    for (size_t i = 0; i < bucket.length(); ++i) {
      if (bucket[i].hash != h || !(bucket[i].key == key)) continue;
      int32_t index = bucket[i].index;
      bucket.remove(i);
      values_.remove(size_t(index));
      for (auto& b : buckets_)
        for (entry& e : b)
          if (e.index > index) --e.index;
      return true;
    }
    return false;
  }

private:
  struct entry {
    uint32_t hash;
    K key;
    int32_t index;
  };
  array<array<entry>> buckets_;
  array<V> values_;
};

}  // namespace tool
