// Local memory over the C heap.
#include "kernel/local_memory.h"

#include <cstdlib>

#include "winbase.h"

namespace winapi {

void* local_allocate(size_t size) { return std::malloc(size ? size : 1); }

}  // namespace winapi

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}
