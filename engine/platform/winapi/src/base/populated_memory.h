// Zeroed memory for window frames and bitmaps that are written whole: large blocks are mapped
// with their pages made present in one call, since taking one page fault per 4 KB on first
// write costs more than drawing a small frame. Small blocks come from the heap.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace winapi {

// Zeroed memory of the size; null when it cannot be had.
void* allocate_populated(size_t bytes);
// Gives back a block from allocate_populated of the same size.
void release_populated(void* block, size_t bytes);

// For containers of such blocks.
template <class T>
struct populated_allocator {
  using value_type = T;
  populated_allocator() = default;
  template <class U>
  populated_allocator(const populated_allocator<U>&) {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* block = allocate_populated(n * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_t n) { release_populated(p, n * sizeof(T)); }
  // The blocks come zeroed, so value-initialising an element writes nothing new: a window
  // frame is not zeroed twice. (A container that shrinks and then grows in place would keep
  // the old values; the bitmaps are sized once.)
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
  template <class U>
  bool operator==(const populated_allocator<U>&) const {
    return true;
  }
};

}  // namespace winapi
