// The growable array: one counted block {count, head, length, capacity, items}, a 24-byte
// header (most blocks are small: a page's layout keeps a hundred thousand of them). Each array
// owns its block; copying copies the items. Capacity grows by half again (at least 2 for a first
// block). Reads out of range give a shared default item that callers only read. The items
// start `head` places into the block: removing items near the front moves the items before
// them up and the start with them, so that taking items off the front one by one costs no
// move of the rest.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "tool/memory.h"
#include "tool/text/slice.h"

namespace tool {

// Whether objects of T may be moved by copying their bytes, the source then being dropped
// without its destructor: plain types, and types that say so (counted handles, which nothing
// points into). Growing arrays of them copies blocks instead of moving item by item.
template <class T, class = void>
struct moves_by_bytes : std::bool_constant<std::is_trivially_copyable_v<T>> {};
template <class T>
struct moves_by_bytes<T, std::void_t<decltype(T::moves_by_bytes)>> : std::bool_constant<T::moves_by_bytes> {};

template <class T>
struct array_block {
  std::atomic<int32_t> count;
  // Places left free before the first item (below 2^32: past that, removals move the rest).
  uint32_t head;
  int64_t length;
  int64_t capacity;

  T* items() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + items_offset()); }
  static constexpr size_t items_offset() {
    return (sizeof(array_block) + alignof(T) - 1) / alignof(T) * alignof(T);
  }
  static size_t bytes_for(size_t capacity) { return items_offset() + capacity * sizeof(T); }
};

template <class T>
class array {
  static constexpr bool plain = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
  static constexpr bool by_bytes = plain || moves_by_bytes<T>::value;

public:
  using value_type = T;

  // Nothing points into an array object, so arrays of arrays move them by copying bytes.
  static constexpr bool moves_by_bytes = true;

  array() = default;
  explicit array(size_t n) { resize(n); }
  array(slice<T> s) { assign(s); }
  array(std::initializer_list<T> items) { assign(slice<T>(items.begin(), items.size())); }
  array(const array& o) { assign(o.to_slice()); }
  array(array&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
  ~array() { release(); }

  array& operator=(const array& o) {
    if (this != &o) assign(o.to_slice());
    return *this;
  }
  array& operator=(array&& o) noexcept {
    if (this != &o) {
      release();
      block_ = std::exchange(o.block_, nullptr);
    }
    return *this;
  }

  size_t length() const { return block_ ? size_t(block_->length) : 0; }
  size_t size() const { return length(); }
  // Room for items from the first one on.
  size_t capacity() const { return block_ ? size_t(block_->capacity - block_->head) : 0; }
  bool is_empty() const { return length() == 0; }

  // The item at i, or the shared default item when i is out of range.
  const T& at(int64_t i) const { return i >= 0 && size_t(i) < length() ? data()[i] : default_item(); }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T& first() { return data()[0]; }
  T& last() { return data()[length() - 1]; }
  const T& last() const { return data()[length() - 1]; }

  T* data() { return block_ ? block_->items() + block_->head : nullptr; }
  const T* data() const { return block_ ? block_->items() + block_->head : nullptr; }
  T* begin() { return data(); }
  T* end() { return data() + length(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + length(); }
  slice<T> to_slice() const { return block_ ? slice<T>(data(), length()) : slice<T>(); }
  operator slice<T>() const { return to_slice(); }
  tslice<T> target() { return tslice<T>(data(), length()); }

  bool resize(size_t n);
  // Arrays of 0xAARRGGBB pixel words: new pixels opaque black.
  bool resize_argb(size_t n)
    requires std::is_same_v<T, uint32_t>
  {
    size_t old = length();
    if (!resize(n)) return false;
    for (size_t i = old; i < n; ++i) data()[i] = 0xFF000000u;
    return true;
  }
  bool reserve(size_t n);
  // Lengthens an array of plain items by count items left unmade, which the caller writes
  // before anything reads them: where they start, or null when there was no room to be had.
  T* extend(size_t count) {
    static_assert(plain);
    size_t n = length();
    if (count == 0) return data() + n;
    if (n + count > capacity() && !grow(n + count)) return nullptr;
    block_->length = int64_t(n + count);
    return data() + n;
  }

  int64_t push(const T& item) {
    size_t n = length();
    if (block_ && n < capacity()) {
      new (data() + n) T(item);
      block_->length = int64_t(n + 1);
      return int64_t(n);
    }
    return push(T(item));  // item may live in this array
  }
  int64_t push(T&& item) {
    size_t n = length();
    if (!block_ || n == capacity()) {
      T keep(std::move(item));  // item may live in this array
      if (!grow(n + 1)) return -1;
      new (data() + n) T(std::move(keep));
    } else {
      new (data() + n) T(std::move(item));
    }
    block_->length = int64_t(n + 1);
    return int64_t(n);
  }
  // Constructs an item at the end from args and returns its index.
  template <class... A>
  int64_t emplace(A&&... args) {
    size_t n = length();
    if ((!block_ || n == capacity()) && !grow(n + 1)) return -1;
    new (data() + n) T{std::forward<A>(args)...};
    block_->length = int64_t(n + 1);
    return int64_t(n);
  }
  // Moves the items of from, starting at start, to the end of this array; from keeps the
  // items before start.
  void take_tail(array& from, size_t start);
  // Appends count items and returns the slice that now holds them.
  slice<T> append(const T* items, size_t count);
  slice<T> append(slice<T> s) { return append(s.start, s.length); }
  void assign(slice<T> s);
  void insert(size_t at, const T& item);
  void remove(size_t at, size_t count = 1);
  T pop() {
    T item = std::move(last());
    resize(length() - 1);
    return item;
  }
  // Plain items need no destroying: emptying is one store, as the parsers' reused buffers
  // do at every token.
  void clear() {
    if constexpr (plain) {
      if (block_) block_->length = 0;
    } else if (length() != 0) {
      resize(0);
    }
  }
  // Drops the block (destroying the items) and returns to the never-allocated state.
  void release() {
    if (!block_) return;
    destroy_items(0, length());
    memory::free(block_, array_block<T>::bytes_for(size_t(block_->capacity)));
    block_ = nullptr;
  }
  int64_t index_of(const T& item) const {
    for (size_t i = 0; i < length(); ++i)
      if (data()[i] == item) return int64_t(i);
    return -1;
  }

  static const T& default_item() {
    static const T item{};
    return item;
  }

private:
  // Items that refer to counted blocks (values) have the block of a later item fetched
  // ahead, so that releasing a long run does not wait on each block in turn.
  void destroy_items(size_t from, size_t to) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      T* items = data();
      for (size_t i = from; i < to; ++i) {
        if constexpr (requires(const T& t) { t.prefetch_target(); })
          if (i + prefetch_distance < to) items[i + prefetch_distance].prefetch_target();
        items[i].~T();
      }
    }
  }
  static constexpr size_t prefetch_distance = 4;
  bool reallocate(size_t capacity, size_t n);
  // Room for n items with the usual growth step; the length is unchanged.
  bool grow(size_t n) {
    size_t cap = block_ ? capacity() * 3 / 2 : n;
    if (!block_ && cap < 2) cap = 2;
    if (cap < n) cap = n;
    return reallocate(cap, length());
  }

  array_block<T>* block_ = nullptr;
};

template <class T>
bool array<T>::reallocate(size_t cap, size_t n) {
  size_t old = length();
  size_t keep = old < n ? old : n;
  if constexpr (by_bytes) {
    if (block_ && n <= old && block_->head == 0) {
      destroy_items(n, old);
      block_->length = int64_t(n);
      void* moved = memory::reallocate(block_, array_block<T>::bytes_for(size_t(block_->capacity)), array_block<T>::bytes_for(cap));
      if (!moved) return false;
      block_ = static_cast<array_block<T>*>(moved);
      block_->capacity = int64_t(cap);
      return true;
    }
  }
  // Items past the length are constructed when the length reaches them, so the block need not be zeroed.
  auto* b = static_cast<array_block<T>*>(memory::allocate(array_block<T>::bytes_for(cap)));
  if (!b) return false;
  new (&b->count) std::atomic<int32_t>(1);
  b->capacity = int64_t(cap);
  b->head = 0;
  T* to = b->items();
  if constexpr (by_bytes) {
    // The kept items move as bytes: the old block then holds only what is left to destroy.
    if (keep) std::memcpy(static_cast<void*>(to), data(), keep * sizeof(T));
    if (block_) {
      destroy_items(keep, old);
      memory::free(block_, array_block<T>::bytes_for(size_t(block_->capacity)));
      block_ = nullptr;
    }
  } else {
    for (size_t i = 0; i < keep; ++i) new (to + i) T(std::move(data()[i]));
    release();
  }
  for (size_t i = keep; i < n; ++i) new (to + i) T();
  b->length = int64_t(n);
  block_ = b;
  return true;
}

template <class T>
void array<T>::take_tail(array& from, size_t start) {
  size_t count = from.length() > start ? from.length() - start : 0;
  if (count == 0) return;
  size_t n = length();
  if (n + count > capacity() && !grow(n + count)) return;
  T* source = from.data() + start;
  if constexpr (by_bytes) {
    std::memcpy(static_cast<void*>(data() + n), source, count * sizeof(T));
  } else {
    for (size_t i = 0; i < count; ++i) new (data() + n + i) T(std::move(source[i]));
    from.destroy_items(start, start + count);
  }
  block_->length = int64_t(n + count);
  from.block_->length = int64_t(start);
}

template <class T>
bool array<T>::resize(size_t n) {
  size_t len = length();
  if (n == len) return true;
  if (n < len) {
    destroy_items(n, len);
    block_->length = int64_t(n);
    return true;
  }
  if (n > capacity() && !grow(n)) return false;
  // Taken once: a store through a byte pointer could otherwise change block_, which keeps
  // the compiler from turning the loop into one fill.
  T* items = data();
  for (size_t i = len; i < n; ++i) new (items + i) T();
  block_->length = int64_t(n);
  return true;
}

template <class T>
bool array<T>::reserve(size_t n) {
  return n <= capacity() || reallocate(n, length());
}

template <class T>
slice<T> array<T>::append(const T* items, size_t count) {
  size_t old = length();
  if (count == 0) return slice<T>(data() + old, 0);
  array keep;
  if (block_ && items >= data() && items < data() + old && old + count > capacity()) {
    keep.assign(slice<T>(items, count));  // the source lies inside the block about to move
    items = keep.data();
  }
  if (old + count > capacity() && !grow(old + count)) return slice<T>();
  T* to = data() + old;
  if constexpr (plain)
    std::memcpy(static_cast<void*>(to), items, count * sizeof(T));
  else
    for (size_t i = 0; i < count; ++i, ++block_->length) new (to + i) T(items[i]);
  block_->length = int64_t(old + count);
  return slice<T>(to, count);
}

template <class T>
void array<T>::assign(slice<T> s) {
  if (block_ && s.start >= data() && s.start < data() + length()) {
    array copy(s);
    *this = std::move(copy);
    return;
  }
  clear();
  if constexpr (plain) {
    // Copied whole: no item is made first only to be overwritten.
    if (s.length == 0 || (s.length > capacity() && !reallocate(s.length, 0))) return;
    std::memcpy(static_cast<void*>(data()), s.start, s.length * sizeof(T));
    block_->length = int64_t(s.length);
  } else {
    if (!resize(s.length)) return;
    for (size_t i = 0; i < s.length; ++i) data()[i] = s.start[i];
  }
}

template <class T>
void array<T>::insert(size_t at, const T& item) {
  size_t n = length();
  if (at > n) at = n;
  T copy(item);
  if constexpr (by_bytes) {
    // The items after the place move up as one block of bytes.
    if (n + 1 > capacity() && !grow(n + 1)) return;
    std::memmove(static_cast<void*>(data() + at + 1), data() + at, (n - at) * sizeof(T));
    new (data() + at) T(std::move(copy));
    block_->length = int64_t(n + 1);
    return;
  }
  if (!resize(n + 1)) return;
  for (size_t i = n; i > at; --i) data()[i] = std::move(data()[i - 1]);
  data()[at] = std::move(copy);
}

template <class T>
void array<T>::remove(size_t at, size_t count) {
  size_t n = length();
  if (at >= n) return;
  if (count > n - at) count = n - at;
  if constexpr (by_bytes) {
    destroy_items(at, at + count);
    T* items = data();
    if (at < n - at - count && block_->head + count <= UINT32_MAX) {
      // Fewer items before the gap than after it: those move up, and the start with them.
      std::memmove(static_cast<void*>(items + count), items, at * sizeof(T));
      block_->head += uint32_t(count);
    } else {
      std::memmove(static_cast<void*>(items + at), items + at + count, (n - at - count) * sizeof(T));
    }
    block_->length = int64_t(n - count);
    if (block_->length == 0) block_->head = 0;
    return;
  }
  for (size_t i = at; i + count < n; ++i) data()[i] = std::move(data()[i + count]);
  resize(n - count);
}

}  // namespace tool
