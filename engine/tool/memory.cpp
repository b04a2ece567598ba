#include "tool/memory.h"

#include <atomic>
#include <cstdlib>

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

free_observer set_free_observer(free_observer o) { return observer.exchange(o); }

}  // namespace tool::memory
