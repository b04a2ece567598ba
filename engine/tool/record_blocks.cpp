// The blocks of records: a count of live places, the places handed out, then the places, each
// after the address of its block.
#include "tool/record_blocks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tool::record_memory {

namespace {

constexpr size_t places_per_block = 64;

struct alignas(std::max_align_t) place_head {
  block* owner;
};

size_t aligned_place(size_t size) {
  constexpr size_t a = alignof(std::max_align_t);
  return (sizeof(place_head) + size + a - 1) / a * a;
}

}  // namespace

struct alignas(std::max_align_t) block {
  std::atomic<uint32_t> live{1};
  // Places handed out; read and written by the block's thread only.
  uint32_t used = 0;
};

namespace {

void let_go(block* b) {
  if (b->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    b->~block();
    std::free(b);
  }
}

}  // namespace

block_in_use::~block_in_use() {
  if (current) let_go(current);
  current = nullptr;
}

void* take(block_in_use& in_use, size_t place_size) {
  const size_t step = aligned_place(place_size);
  block*& b = in_use.current;
  // Only the thread's own count is left: no record lives in it, and none is let go meanwhile.
  if (b && b->live.load(std::memory_order_acquire) == 1) b->used = 0;
  if (!b || b->used >= places_per_block) {
    if (b) let_go(b);
    b = nullptr;
    void* bytes = std::malloc(sizeof(block) + places_per_block * step);
    if (!bytes) throw std::bad_alloc();
    b = new (bytes) block;
  }
  char* at = reinterpret_cast<char*>(b + 1) + size_t(b->used++) * step;
  b->live.fetch_add(1, std::memory_order_relaxed);
  reinterpret_cast<place_head*>(at)->owner = b;
  return at + sizeof(place_head);
}

void give_back(void* place) {
  if (place) let_go(reinterpret_cast<place_head*>(static_cast<char*>(place) - sizeof(place_head))->owner);
}

}  // namespace tool::record_memory
