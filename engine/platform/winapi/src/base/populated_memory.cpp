// Mapping populated blocks: MAP_POPULATE makes a private writable mapping's pages present (and
// zeroed) inside the one call. Freed blocks are kept, within a bound, for the next block of
// the same size: an image drawn into a fresh section, copied out and freed over and over spent
// more time mapping, faulting in and unmapping its pages than drawing. A kept block is zeroed
// again when it is handed out (unless it never served), and poisoned for the address
// sanitizer while it waits. Blocks mapped ahead wait in the same list.
#include "base/populated_memory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace winapi {
namespace {

// Below this the heap serves, usually from pages it already has.
constexpr size_t populated_threshold = size_t(256) << 10;
// Freed blocks kept at most, and the largest block worth keeping (window frames of large
// screens are left to the system).
constexpr size_t kept_at_most = size_t(32) << 20;
constexpr size_t largest_kept = kept_at_most / 4;

struct freed_block {
  void* start;
  size_t bytes;
  bool zeroed;  // mapped ahead: its pages are still as the system zeroed them
};

struct freed_blocks {
  std::mutex lock;
  std::vector<freed_block> list;  // oldest first
  size_t bytes = 0;
};

// Never destroyed: sections freed during static destruction still come back here.
freed_blocks& freed() {
  static freed_blocks* f = new freed_blocks;
  return *f;
}

// A kept block of the size, zeroed.
void* reuse(size_t bytes) {
  freed_blocks& f = freed();
  std::lock_guard<std::mutex> hold(f.lock);
  for (size_t i = f.list.size(); i-- > 0;) {
    if (f.list[i].bytes != bytes) continue;
    freed_block found = f.list[i];
    f.list.erase(f.list.begin() + ptrdiff_t(i));
    f.bytes -= bytes;
    ASAN_UNPOISON_MEMORY_REGION(found.start, bytes);
    return found.zeroed ? found.start : std::memset(found.start, 0, bytes);
  }
  return nullptr;
}

void* map_populated(size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

bool keep(void* block, size_t bytes, bool zeroed) {
  if (bytes > largest_kept) return false;
  freed_blocks& f = freed();
  std::lock_guard<std::mutex> hold(f.lock);
  while (f.bytes + bytes > kept_at_most) {
    freed_block oldest = f.list.front();
    f.list.erase(f.list.begin());
    f.bytes -= oldest.bytes;
    ASAN_UNPOISON_MEMORY_REGION(oldest.start, oldest.bytes);
    munmap(oldest.start, oldest.bytes);
  }
  f.list.push_back({block, bytes, zeroed});
  f.bytes += bytes;
  ASAN_POISON_MEMORY_REGION(block, bytes);
  return true;
}

}  // namespace

void* allocate_populated(size_t bytes) {
  if (bytes < populated_threshold) return std::calloc(bytes ? bytes : 1, 1);
  if (void* block = reuse(bytes)) return block;
  return map_populated(bytes);
}

void release_populated(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < populated_threshold) std::free(block);
  else if (!keep(block, bytes, false)) munmap(block, bytes);
}

void map_ahead(size_t bytes, int count) {
  if (bytes < populated_threshold || bytes > largest_kept) return;
  for (int i = 0; i < count; ++i) {
    void* block = map_populated(bytes);
    if (!block) return;
    if (!keep(block, bytes, true)) {
      munmap(block, bytes);
      return;
    }
  }
}

}  // namespace winapi
