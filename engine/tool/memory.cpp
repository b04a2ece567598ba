// Blocks of up to 320 bytes come from the calling thread's small-block cache; larger ones
// from the system allocator. Sanitizer builds give every block to the system allocator, so
// that its checks see each block with its own bounds.
#include "tool/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "tool/small_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VELKO_SYSTEM_ALLOCATOR_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKO_SYSTEM_ALLOCATOR_ONLY 1
#endif
#endif

namespace tool::memory {

namespace {

std::atomic<free_observer> observer{nullptr};

#ifdef VELKO_SYSTEM_ALLOCATOR_ONLY
constexpr bool use_small_blocks = false;
#else
constexpr bool use_small_blocks = true;
#endif

block_spare process_spare;
constinit thread_local small_blocks thread_blocks(&process_spare);

// Gives the thread's cache back when the thread ends; made on the thread's first refill.
struct thread_blocks_owner {
  ~thread_blocks_owner() { thread_blocks.hand_back(); }
};

bool is_small(size_t size) { return use_small_blocks && small_blocks::fits(size); }

#if defined(__GLIBC__) && !defined(VELKO_SYSTEM_ALLOCATOR_ONLY)
// The next 32 MB of heap are asked for at once and backed by huge pages where the system
// hands them out on request: loading a large page touches tens of megabytes of new heap, and
// faulting it in 4 KB at a time costs several times what clearing it costs. The heap first
// skips to a 2 MB boundary with a block that is never touched, so that a small document's
// heap fills one huge page rather than straddling two.
void reserve_huge_heap() {
  constexpr size_t reserve = size_t(32) << 20, huge = size_t(2) << 20;
  const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
  if (before == uintptr_t(-1)) return;
  mallopt(M_TOP_PAD, int(reserve));
  // A block larger than the free top makes the top grow by the pad (volatile: a malloc whose
  // block is only freed may be left out by the compiler). It touches only the top's first
  // bytes and those just past the old break.
  void* volatile grown = std::malloc(mallinfo2().keepcost + 64);
  std::free(grown);
  mallopt(M_TOP_PAD, 128 << 10);
  const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
  if (end < before + reserve) return;
  const uintptr_t first = (before + 4096 + huge - 1) & ~(huge - 1), last = end & ~(huge - 1);
  if (last <= first) return;
  // Advised before anything touches it: a page faulted in first keeps its 2 MB small.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  // The free top starts keepcost bytes below the break; a block of n bytes taken from it spans
  // n + 8 rounded up to 16, so this one ends at the first huge page. It is kept for the life
  // of the process and never touched: address space only.
  const uintptr_t top = end - mallinfo2().keepcost;
  if (first - top >= 64) {
    void* volatile skipped = std::malloc(first - top - sizeof(size_t));
    (void)skipped;
  }
}

// Freed memory stays with the process up to 64 MB rather than going back to the system at
// once, and blocks below 16 MB come from the heap: a table or buffer of a few hundred KB made
// and dropped in a loop would otherwise be mapped and faulted in afresh every time. Every
// thread allocates from the one heap with the reserve: a heap of a thread's own is faulted
// in 4 KB at a time, and the threads that build much (the text analysis worker) build it for
// the main thread, which keeps and frees it.
const bool system_allocator_tuned = [] {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  reserve_huge_heap();
  return true;
}();
#endif

void* take_small(size_t size) {
  if (void* p = thread_blocks.take_cached(size)) return p;
  static thread_local thread_blocks_owner owner;
  (void)owner;
  return thread_blocks.take_new(size);
}

}  // namespace

void* allocate(size_t size) { return is_small(size) ? take_small(size) : std::malloc(size); }

void* allocate_zeroed(size_t size) {
  if (!is_small(size)) return std::calloc(1, size);
  void* p = take_small(size);
  if (p) std::memset(p, 0, size);
  return p;
}

void free(void* block, size_t size) {
  if (!block) return;
  if (free_observer o = observer.load(std::memory_order_relaxed)) o(block, size);
  if (is_small(size))
    thread_blocks.give(block, size);
  else
    std::free(block);
}

void* reallocate(void* block, size_t old_size, size_t new_size) {
  bool moves_between_allocators = is_small(old_size) || is_small(new_size);
  if (moves_between_allocators || observer.load(std::memory_order_relaxed)) {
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

#undef VELKO_SYSTEM_ALLOCATOR_ONLY
