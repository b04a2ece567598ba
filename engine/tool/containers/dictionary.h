// The ordered key-value map: items in insertion order, scanned while there are at most
// five, indexed by hash chains after that. The index starts at 11 chains and grows with the
// item count so that building a large map stays linear; its chain heads and the links from
// item to item share one block.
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
    static constexpr bool moves_by_bytes = tool::moves_by_bytes<K>::value && tool::moves_by_bytes<V>::value;
    void prefetch_target() const
      requires requires(const K& k, const V& v) {
        k.prefetch_target();
        v.prefetch_target();
      }
    {
      key.prefetch_target();
      val.prefetch_target();
    }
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
  // set() for a key whose hash_of the caller already knows.
  void set_hashed(K&& key, uint32_t hash, V&& v) { put_at(chains_ ? locate(key, hash) : locate(key), std::move(key), std::move(v)); }
  // Appends a positional item; its key is the default key.
  int64_t push_value(const V& v) { return append(unfound(K()), K(), v); }
  int64_t push_value(V&& v) { return append(unfound(K()), K(), std::move(v)); }

  // Room for n items; when n is past the scan limit the index is made now, at its final
  // size, so that filling the dictionary never rebuilds it (it stays correct should
  // repeated keys leave five items or fewer).
  void reserve(size_t n) {
    items_.reserve(n);
    if (n > scan_limit && !has_index()) make_index(n, n);
  }
  size_t size() const { return items_.length(); }
  bool is_empty() const { return items_.is_empty(); }
  slice<item> items() const { return items_.to_slice(); }
  bool has_index() const { return chains_ != 0; }
  size_t chain_count() const { return chains_; }
  // Takes the key's item out, keeping the order of the others; false when absent. Linear in
  // the item count: for tables that lose items rarely.
  bool remove(const K& key) {
    int64_t i = find(key);
    if (i < 0) return false;
    items_.remove(size_t(i));
    rebuild_index();
    return true;
  }
  void clear() {
    items_.release();
    index_.release();
    chains_ = 0;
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
    if (chains_) return locate(key, hash_of(key));
    for (size_t i = 0; i < items_.length(); ++i)
      if (items_[i].key == key) return spot{int64_t(i)};
    return spot{};
  }
  spot locate(const K& key, uint32_t h) const {
    const int32_t* next = index_.data() + chains_;
    for (int32_t i = index_[h % chains_]; i >= 0; i = next[i])
      if (items_[size_t(i)].key == key) return spot{i, h};
    return spot{-1, h};
  }
  int64_t find(const K& key) const { return locate(key).index; }
  // A key appended without a lookup.
  spot unfound(const K& key) const { return spot{-1, chains_ ? hash_of(key) : 0}; }

  template <class KK, class VV>
  void put(KK&& key, VV&& v) {
    put_at(locate(key), std::forward<KK>(key), std::forward<VV>(v));
  }
  template <class KK, class VV>
  void put_at(spot s, KK&& key, VV&& v) {
    if (s.index >= 0)
      items_[size_t(s.index)].val = std::forward<VV>(v);
    else
      append(s, std::forward<KK>(key), std::forward<VV>(v));
  }

  // s: the failed lookup of key.
  template <class KK, class VV>
  int64_t append(spot s, KK&& key, VV&& v) {
    // Made in place when there is room; else first aside, as key or v may lie in items_.
    int64_t index = items_.length() < items_.capacity()
                        ? items_.emplace(std::forward<KK>(key), std::forward<VV>(v))
                        : items_.push(item{std::forward<KK>(key), std::forward<VV>(v)});
    if (!chains_ && items_.length() <= scan_limit) return index;
    if (!chains_ || items_.length() > chains_ * 2)
      rebuild_index();
    else
      link(size_t(index), s.hash);
    return index;
  }
  void link(size_t i, uint32_t hash) {
    size_t c = hash % chains_;
    if (index_.length() < chains_ + i + 1) index_.resize(chains_ + items_.capacity());
    index_[chains_ + i] = index_[c];
    index_[c] = int32_t(i);
  }
  // An empty index with chains for n items and room for the links of room items.
  void make_index(size_t n, size_t room) {
    size_t chains = first_chains;
    while (chains * 2 < n) chains = chains * 2 + 1;
    index_.release();
    index_.resize(chains + room);
    for (size_t c = 0; c < chains; ++c) index_[c] = -1;
    chains_ = chains;
  }
  void rebuild_index() {
    index_.release();
    chains_ = 0;
    if (items_.length() <= scan_limit) return;
    make_index(items_.length(), items_.capacity());
    for (size_t i = 0; i < items_.length(); ++i) link(i, hash_of(items_[i].key));
  }

  array<item> items_;
  // The first item of each chain (-1 for none), then for each item the next in its chain.
  array<int32_t> index_;
  size_t chains_ = 0;
};

}  // namespace tool
