// Counted blocks come from the C heap; while a free observer is set, reallocation copies to a new
// block, so that the observer sees every old block before it is freed.
#include "tool/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace tool::memory {

namespace {
std::atomic<free_observer> observer{nullptr};
}

void* allocate(size_t size) { return std::malloc(size); }

void* allocate_zeroed(size_t size) { return std::calloc(1, size); }

void free(void* block, size_t size) {
  if (!block) return;
  if (free_observer o = observer.load(std::memory_order_relaxed)) o(block, size);
  std::free(block);
}

void* reallocate(void* block, size_t old_size, size_t new_size) {
  if (observer.load(std::memory_order_relaxed)) {
    // An observer sees the old block as freed, as it would be by a move.
    void* moved = allocate(new_size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, old_size < new_size ? old_size : new_size);
    free(block, old_size);
    return moved;
  }
  return std::realloc(block, new_size);
}

free_observer set_free_observer(free_observer o) { return observer.exchange(o); }

}  // namespace tool::memory
