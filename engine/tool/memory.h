// Allocation of the counted blocks behind strings and arrays, with an observer that tests
// use to see memory just before it is freed (reading freed memory is never allowed).
#pragma once

#include <cstddef>

namespace tool::memory {

void* allocate(size_t size);                 // uninitialised; null on failure
void* allocate_zeroed(size_t size);          // zero-filled; null on failure
void free(void* block, size_t size);

using free_observer = void (*)(const void* block, size_t size);
// Tests only: called with every block about to be freed. Returns the previous observer.
free_observer set_free_observer(free_observer observer);

}  // namespace tool::memory
