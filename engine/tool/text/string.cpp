// The counted character blocks behind strings: allocation, wiping before release where asked,
// and copy-on-write resizing, assignment and appending.
#include "tool/text/string.h"

#include <cstring>
#include <new>

#include "tool/memory.h"

namespace tool {

template <class C>
string_block<C>* string_block<C>::allocate(size_t capacity) {
  auto* b = static_cast<string_block*>(memory::allocate_zeroed(bytes_for(capacity)));
  if (!b) throw std::bad_alloc();
  new (&b->count) std::atomic<int32_t>(1);
  b->capacity = int64_t(capacity);
  b->length = 0;
  return b;
}

template <class C>
void string_block<C>::free(bool wipe) {
  size_t size = bytes_for(size_t(capacity));
  if (wipe) {
    // volatile stores so the wipe is not dropped as a dead store before the free
    volatile C* p = chars;
    for (int64_t i = 0; i < capacity; ++i) p[i] = 0;
  }
  memory::free(this, size);
}

template <class C, class OC>
string_t<C, OC>::string_t(slice<C> s) : block_(string_block<C>::empty()) {
  if (s.length == 0) return;
  // Every character and the terminator are written here, so the block need not be zeroed.
  auto* b = static_cast<string_block<C>*>(memory::allocate(string_block<C>::bytes_for(s.length)));
  if (!b) throw std::bad_alloc();
  new (&b->count) std::atomic<int32_t>(1);
  b->capacity = b->length = int64_t(s.length);
  std::memcpy(b->chars, s.start, s.length * sizeof(C));
  b->chars[s.length] = 0;
  block_ = b;
}

template <class C, class OC>
string_t<C, OC> string_t<C, OC>::construct_fill(C c, size_t count) {
  string_t s;
  if (!s.set_length(count, false)) return s;
  for (size_t i = 0; i < count; ++i) s.block_->chars[i] = c;
  return s;
}

template <class C, class OC>
void string_t<C, OC>::destroy(bool wipe) {
  if (block_ == string_block<C>::empty()) return;
  // A sole holder frees without a locked read-modify-write: while the count is 1 no one
  // else holds the block, so no one can be counting it at the same time.
  if (block_->count.load(std::memory_order_acquire) == 1 || block_->count.fetch_sub(1) == 1) block_->free(wipe);
}

template <class C, class OC>
string_t<C, OC>& string_t<C, OC>::operator=(const string_t& o) {
  if (block_ != o.block_) {
    string_block<C>* b = o.share();
    destroy();
    block_ = b;
  }
  return *this;
}

template <class C, class OC>
string_t<C, OC>& string_t<C, OC>::operator=(string_t&& o) noexcept {
  if (this != &o) {
    destroy();
    block_ = o.block_;
    o.block_ = string_block<C>::empty();
  }
  return *this;
}

template <class C, class OC>
bool string_t<C, OC>::set_length(size_t n, bool keep) {
  if (n == 0) {
    clear();
    return false;
  }
  if (block_ != string_block<C>::empty() && block_->count.load() <= 1 && size_t(block_->capacity) >= n) {
    block_->length = int64_t(n);
    block_->chars[n] = 0;
    return true;
  }
  bool was_empty = block_ == string_block<C>::empty();
  if (keep && !was_empty && block_->count.load() <= 1) {
    // Growing a block only this string holds: in place where the allocator can.
    size_t old_length = size_t(block_->length), capacity = n + n / 2;
    void* moved = memory::reallocate(block_, string_block<C>::bytes_for(size_t(block_->capacity)),
                                     string_block<C>::bytes_for(capacity));
    if (!moved) throw std::bad_alloc();
    block_ = static_cast<string_block<C>*>(moved);
    // past the kept characters, as zeroed as a new block
    std::memset(block_->chars + old_length, 0, (capacity + 1 - old_length) * sizeof(C));
    block_->capacity = int64_t(capacity);
    block_->length = int64_t(n);
    block_->chars[n] = 0;
    return true;
  }
  string_block<C>* b = string_block<C>::allocate(was_empty ? n : n + n / 2);
  b->length = int64_t(n);
  if (keep && !was_empty) {
    size_t k = size_t(block_->length) < n ? size_t(block_->length) : n;
    std::memcpy(b->chars, block_->chars, k * sizeof(C));
  }
  destroy();
  block_ = b;
  return true;
}

template <class C, class OC>
bool string_t<C, OC>::make_unique() {
  if (block_ == string_block<C>::empty() || block_->count.load() <= 1) return true;
  string_block<C>* b = string_block<C>::allocate(size_t(block_->length));
  b->length = block_->length;
  std::memcpy(b->chars, block_->chars, size_t(block_->length) * sizeof(C));
  destroy();
  block_ = b;
  return true;
}

template <class C, class OC>
void string_t<C, OC>::assign(slice<C> s) {
  if (block_ == string_block<C>::empty()) {  // a block of the text's length, written whole: no zero fill
    if (s.length) *this = string_t(s);
    return;
  }
  const C* own = block_->chars;
  bool inside = s.length && s.start >= own && s.start + s.length <= own + block_->length;
  if (inside && block_->count.load() <= 1) {
    std::memmove(block_->chars, s.start, s.length * sizeof(C));
    set_length(s.length);
    return;
  }
  if (inside) {
    *this = string_t(s);  // the shared block keeps the source alive during the copy
    return;
  }
  if (set_length(s.length, false)) std::memcpy(block_->chars, s.start, s.length * sizeof(C));
}

template <class C, class OC>
void string_t<C, OC>::append(slice<C> s) {
  if (s.length == 0) return;
  size_t old = length();
  const C* own = block_->chars;
  if (s.start >= own && s.start < own + block_->length) {
    // appending part of itself: the block may move under the source
    string_t keep(*this);
    set_length(old + s.length, true);
    std::memcpy(block_->chars + old, s.start, s.length * sizeof(C));
    return;
  }
  set_length(old + s.length, true);
  std::memcpy(block_->chars + old, s.start, s.length * sizeof(C));
}

template <class C, class OC>
string_t<C, OC> string_t<C, OC>::plus_slice(slice<C> s) const {
  if (s.length == 0) return *this;
  if (is_empty()) return string_t(s);
  string_t r;
  r.set_length(length() + s.length, false);
  std::memcpy(r.block_->chars, block_->chars, length() * sizeof(C));
  std::memcpy(r.block_->chars + length(), s.start, s.length * sizeof(C));
  return r;
}

template <class C, class OC>
size_t string_t<C, OC>::replace_char(C from, C to) {
  if (is_empty()) return 0;
  make_unique();
  size_t n = 0;
  for (C* p = block_->chars; *p; ++p)
    if (*p == from) {
      *p = to;
      ++n;
    }
  return n;
}

template struct string_block<char>;
template struct string_block<char16_t>;
template class string_t<char, char16_t>;
template class string_t<char16_t, char>;

}  // namespace tool
