// The ordered key-value map: items in insertion order, scanned while there are at most
// five, indexed by hash chains after that. The index starts at 11 chains and grows with the
// item count so that building a large map stays linear.
#pragma once

#include "tool/containers/array.h"
#include "tool/containers/hash.h"

namespace tool {

template <class K, class V>
class dictionary {
public:
  struct item {
    K key;
    V val;
    bool operator==(const item& o) const { return key == o.key && val == o.val; }
  };

  dictionary() = default;
  dictionary(const dictionary& o) : items_(o.items_) { rebuild_index(); }
  dictionary& operator=(const dictionary& o) {
    if (this != &o) {
      items_ = o.items_;
      rebuild_index();
    }
    return *this;
  }
  virtual ~dictionary() = default;

  // The index of key; when absent, a new item {key, default} if create is set, else -1.
  int64_t get_index_value(const K& key, bool create) {
    spot s = locate(key);
    if (s.index >= 0 || !create) return s.index;
    return append(s, key, V());
  }
  int64_t get_index(const K& key) const { return find(key); }
  bool exists(const K& key) const { return find(key) >= 0; }

  const item& item_at(int64_t index) const { return items_.at(index); }
  item& operator[](size_t index) { return items_[index]; }
  const K& key_at(int64_t index) const { return items_.at(index).key; }
  const V& value_at(int64_t index) const { return items_.at(index).val; }
  V& value_ref(size_t index) { return items_[index].val; }

  // The value under key, or the default item when absent.
  const V& get(const K& key) const { return items_.at(find(key)).val; }
  void set(const K& key, const V& v) { put(key, v); }
  void set(K&& key, V&& v) { put(std::move(key), std::move(v)); }
  // Appends a positional item; its key is the default key.
  int64_t push_value(const V& v) { return append(unfound(K()), K(), v); }
  int64_t push_value(V&& v) { return append(unfound(K()), K(), std::move(v)); }

  void reserve(size_t n) { items_.reserve(n); }
  size_t size() const { return items_.length(); }
  bool is_empty() const { return items_.is_empty(); }
  slice<item> items() const { return items_.to_slice(); }
  bool has_index() const { return !heads_.is_empty(); }
  size_t chain_count() const { return heads_.length(); }
  void clear() {
    items_.release();
    heads_.release();
    next_.release();
  }

private:
  static constexpr size_t scan_limit = 5;
  static constexpr size_t first_chains = 11;

  // Where key is, and its hash when the index is in use, so that an append need not hash again.
  struct spot {
    int64_t index = -1;
    uint32_t hash = 0;
  };
  spot locate(const K& key) const {
    if (heads_.is_empty()) {
      for (size_t i = 0; i < items_.length(); ++i)
        if (items_[i].key == key) return spot{int64_t(i)};
      return spot{};
    }
    uint32_t h = hash_of(key);
    for (int32_t i = heads_[h % heads_.length()]; i >= 0; i = next_[size_t(i)])
      if (items_[size_t(i)].key == key) return spot{i, h};
    return spot{-1, h};
  }
  int64_t find(const K& key) const { return locate(key).index; }
  // A key appended without a lookup.
  spot unfound(const K& key) const { return spot{-1, heads_.is_empty() ? 0 : hash_of(key)}; }

  template <class KK, class VV>
  void put(KK&& key, VV&& v) {
    spot s = locate(key);
    if (s.index >= 0)
      items_[size_t(s.index)].val = std::forward<VV>(v);
    else
      append(s, std::forward<KK>(key), std::forward<VV>(v));
  }

  // s: the failed lookup of key.
  template <class KK, class VV>
  int64_t append(spot s, KK&& key, VV&& v) {
    int64_t index = items_.push(item{std::forward<KK>(key), std::forward<VV>(v)});
    if (items_.length() <= scan_limit) return index;
    if (heads_.is_empty() || items_.length() > heads_.length() * 2)
      rebuild_index();
    else
      link(size_t(index), s.hash);
    return index;
  }
  void link(size_t i, uint32_t hash) {
    size_t c = hash % heads_.length();
    next_.resize(items_.length());
    next_[i] = heads_[c];
    heads_[c] = int32_t(i);
  }
  void rebuild_index() {
    heads_.release();
    next_.release();
    if (items_.length() <= scan_limit) return;
    size_t chains = first_chains;
    while (chains * 2 < items_.length()) chains = chains * 2 + 1;
    heads_.resize(chains);
    for (auto& h : heads_) h = -1;
    next_.reserve(items_.capacity());
    for (size_t i = 0; i < items_.length(); ++i) link(i, hash_of(items_[i].key));
  }

  array<item> items_;
  array<int32_t> heads_;  // first item of each chain, -1 for none
  array<int32_t> next_;   // next item in the same chain
};

}  // namespace tool
