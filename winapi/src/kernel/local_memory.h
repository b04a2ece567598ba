// The allocator behind LocalFree, for the layer's functions that return local memory.
#pragma once

#include <cstddef>

namespace winapi {

// Null when out of memory.
void* local_allocate(size_t size);

}  // namespace winapi
