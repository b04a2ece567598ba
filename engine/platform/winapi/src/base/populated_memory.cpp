// Mapping populated blocks: MAP_POPULATE makes a private writable mapping's pages present (and
// zeroed) inside the one call.
#include "base/populated_memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace winapi {
namespace {

// Below this the heap serves, usually from pages it already has.
constexpr size_t populated_threshold = size_t(256) << 10;

}  // namespace

void* allocate_populated(size_t bytes) {
  if (bytes < populated_threshold) return std::calloc(bytes ? bytes : 1, 1);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void release_populated(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < populated_threshold) std::free(block);
  else munmap(block, bytes);
}

}  // namespace winapi
