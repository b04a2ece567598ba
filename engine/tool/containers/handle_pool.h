// The hash pool of shared equal items: interning an item answers the index of a pooled item
// equal to it, pooling a counted copy when there is none, so that equal items exist once.
// Each pooled item keeps its hash beside it and chains to the next item of its bucket; items
// compare only after their hashes matched. The bucket table doubles whenever the items
// outnumber the buckets, so a chain stays short however many items are pooled, and neither
// growing nor sweeping ever hashes an item again.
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
  // Starts with at least bucket_count buckets, rounded up to a power of two.
  explicit handle_pool(size_t bucket_count = 32) {
    while ((size_t(1) << bucket_bits_) < bucket_count && bucket_bits_ < 31) ++bucket_bits_;
    heads_.resize(size_t(1) << bucket_bits_);
    unlink_all();
  }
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
  size_t bucket_count() const { return heads_.length(); }

  // Empties every bucket, then releases every item.
  void clear() {
    unlink_all();
    slots_.release();
    items_.release();
  }

private:
  static constexpr uint32_t sweep_period = 100;

  // The hash of the item of the same index, and the next item of its bucket (-1 at the end).
  struct slot {
    uint32_t hash;
    int next;
  };

  // Fibonacci hashing: the bucket comes from the high bits of the product, which every bit
  // of a weakly mixed hash reaches.
  size_t bucket_of(uint32_t h) const { return size_t((h * 0x9E3779B9u) >> (32 - bucket_bits_)); }

  int intern_hashed(const T& item, uint32_t h, bool sweeping) {
    for (int i = heads_[bucket_of(h)]; i >= 0; i = slots_[size_t(i)].next)
      if (slots_[size_t(i)].hash == h && Traits::equal(*items_[size_t(i)], item)) return i;
    if (sweeping && ++additions_ > sweep_period) {
      additions_ = 0;
      sweep();
    }
    if (items_.length() >= heads_.length()) grow();
    if (slots_.push(slot{h, -1}) < 0) return -1;
    int index = int(items_.push(handle<T>(new T(item))));
    if (index < 0) {
      slots_.pop();
      return -1;
    }
    append_to_bucket(index);
    return index;
  }

  // The last of its bucket, so that a bucket lists its items in pooling order.
  void append_to_bucket(int index) {
    int* link = &heads_[bucket_of(slots_[size_t(index)].hash)];
    while (*link >= 0) link = &slots_[size_t(*link)].next;
    *link = index;
  }

  void unlink_all() {
    for (int& head : heads_) head = -1;
  }

  // Links every item again, the last first, each at the head of its bucket: every bucket
  // lists its items in pooling order, as appending one by one would.
  void relink() {
    unlink_all();
    for (size_t i = items_.length(); i-- > 0;) {
      int& head = heads_[bucket_of(slots_[i].hash)];
      slots_[i].next = head;
      head = int(i);
    }
  }

  // Twice the buckets; without memory for them the pool goes on with the ones it has.
  void grow() {
    if (bucket_bits_ >= 31) return;
    array<int> wider;
    if (!wider.resize(heads_.length() * 2)) return;
    heads_ = static_cast<array<int>&&>(wider);
    ++bucket_bits_;
    relink();
  }

  // Rebuilds the pool from the items someone else holds too, when there is an item to drop.
  // Every item is judged before any is let go: a dropped item may hold a pooled one.
  void sweep() {
    bool droppable = false;
    for (const handle<T>& it : items_) droppable |= it->get_ref_count() == 1;
    if (!droppable) return;
    array<handle<T>> old(static_cast<array<handle<T>>&&>(items_));
    array<slot> old_slots(static_cast<array<slot>&&>(slots_));
    for (size_t i = 0; i < old.length(); ++i) {
      if (old[i]->get_ref_count() == 1) continue;
      slots_.push(old_slots[i]);
      items_.push(static_cast<handle<T>&&>(old[i]));
    }
    relink();
  }

  array<int> heads_;
  array<slot> slots_;
  array<handle<T>> items_;
  uint32_t bucket_bits_ = 1;
  uint32_t additions_ = 0;
};

}  // namespace tool
