// The hash map of registries and caches. The entries sit in one array in insertion order, each
// with its key's hash, the key and the next entry of its bucket; the buckets hold the first
// entry of each chain. The values sit in a parallel array, so an item's index is its entry's.
// The bucket count the owner chooses (rounded up to a power of two) is where it starts: it
// doubles whenever the entries outnumber it twice, so that chains stay short however many keys
// arrive, and an insert costs no allocation of its own beyond the key's.
#pragma once

#include <bit>
#include <cstdint>

#include "tool/containers/array.h"
#include "tool/containers/hash.h"

namespace tool {

template <class K, class V>
class hash_table {
public:
  explicit hash_table(size_t bucket_count = 32) : heads_(std::bit_ceil(bucket_count ? bucket_count : 1)) {}
  virtual ~hash_table() = default;

  // The item index of key; when absent, a new default item if create is set, else -1.
  template <class Q>
  int64_t get_index(const Q& key, bool create) {
    uint32_t h = hash_of(key);
    for (uint32_t i = heads_[bucket_of(h)]; i; i = entries_[i - 1].next) {
      const entry& e = entries_[i - 1];
      if (e.hash == h && e.key == key) return int64_t(i - 1);
    }
    if (!create) return -1;
    if (entries_.length() >= heads_.length() * 2) rechain(heads_.length() * 2);
    uint32_t index = uint32_t(entries_.length());
    values_.resize(index + 1);
    uint32_t& head = heads_[bucket_of(h)];
    entries_.push(entry{h, K(key), head});
    head = index + 1;
    return int64_t(index);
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
    out.reserve(entries_.length());
    for (const entry& e : entries_) out.push(e.key);
    return out;
  }
  void clear() {
    entries_.release();
    values_.release();
    for (uint32_t& head : heads_) head = 0;
  }
  // Removes the item of key; the items after it move down one place, keeping their order.
  template <class Q>
  bool remove(const Q& key) {
    int64_t index = get_index(key);
    if (index < 0) return false;
    entries_.remove(size_t(index));
    values_.remove(size_t(index));
    rechain(heads_.length());
    return true;
  }

private:
  struct entry {
    static constexpr bool moves_by_bytes = tool::moves_by_bytes<K>::value;
    uint32_t hash;
    K key;
    // The next entry of the bucket, counted from 1; 0 ends the chain.
    uint32_t next;
  };

  // The bucket count is a power of two (it starts as one and doubles): a mask picks the bucket,
  // where a division would cost more than the rest of a short chain's walk.
  size_t bucket_of(uint32_t h) const { return h & (heads_.length() - 1); }

  // Links every entry into buckets of the new count, from the stored hashes.
  void rechain(size_t bucket_count) {
    heads_ = array<uint32_t>(bucket_count);
    for (size_t i = 0; i < entries_.length(); ++i) {
      uint32_t& head = heads_[bucket_of(entries_[i].hash)];
      entries_[i].next = head;
      head = uint32_t(i + 1);
    }
  }

  // The first entry of each bucket, counted from 1; 0 for an empty bucket.
  array<uint32_t> heads_;
  array<entry> entries_;
  array<V> values_;
};

}  // namespace tool
