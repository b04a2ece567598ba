// Allocation of the counted blocks behind strings and arrays, and of the small objects behind
// values, with an observer that tests use to see memory just before it is freed (reading
// freed memory is never allowed). Every block is freed with the size it was allocated with.
#pragma once

#include <cstddef>
#include <new>

namespace tool::memory {

void* allocate(size_t size);                 // uninitialised; null on failure
void* allocate_zeroed(size_t size);          // zero-filled; null on failure
void free(void* block, size_t size);
// Moves a block to a new size, keeping the bytes both sizes hold (any more are uninitialised);
// null on failure, the block then left as it was. Large blocks may grow without a copy.
void* reallocate(void* block, size_t old_size, size_t new_size);

using free_observer = void (*)(const void* block, size_t size);
// Tests only: called with every block about to be freed. Returns the previous observer.
free_observer set_free_observer(free_observer observer);

// A base that gives a class's objects the blocks of this allocator.
struct pooled_object {
  static void* operator new(size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
  }
  // Null rather than an exception when memory is exhausted (the classes' constructors throw
  // nothing, so no matching placement delete is needed).
  static void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
  static void operator delete(void* p, size_t size) { free(p, size); }
};

}  // namespace tool::memory
