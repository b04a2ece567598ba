// Allocation of the counted blocks behind strings and arrays, with an observer that tests
// use to see memory just before it is freed (reading freed memory is never allowed).
#pragma once

#include <cstddef>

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

}  // namespace tool::memory
