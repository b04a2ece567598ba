// Memory for analysis records in blocks of many: a page gathers thousands of paragraphs at
// once, and a block costs one allocation for all of them. Each record's place starts with the
// address of its block, whose count of live records (plus one while its thread still hands
// out places from it) frees it when it drops to zero. A thread whose block has no live record
// left starts it over, so a paragraph analysed and let go at a time reuses one place.
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/windows/d2d/text_analysis.h"

namespace d2d {
namespace {

constexpr size_t records_per_block = 64;

struct alignas(std::max_align_t) record_block {
  std::atomic<uint32_t> live{1};
  // Places handed out; read and written by the block's thread only.
  uint32_t used = 0;
};

struct alignas(std::max_align_t) record_place {
  record_block* block;
};

constexpr size_t record_place_size =
    (sizeof(record_place) + sizeof(text_analysis) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

void record_block_let_go(record_block* b) {
  if (b->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    b->~record_block();
    std::free(b);
  }
}

// The thread's block that places are handed out from.
struct record_block_in_use {
  record_block* block = nullptr;
  ~record_block_in_use() {
    if (block) record_block_let_go(block);
    block = nullptr;
  }
};

thread_local record_block_in_use record_blocks;

record_block* record_block_with_room() {
  record_block*& b = record_blocks.block;
  // Only the thread's own count is left: no record lives in it, and none is let go meanwhile.
  if (b && b->live.load(std::memory_order_acquire) == 1) b->used = 0;
  if (b && b->used < records_per_block) return b;
  if (b) record_block_let_go(b);
  b = nullptr;
  void* bytes = std::malloc(sizeof(record_block) + records_per_block * record_place_size);
  if (!bytes) throw std::bad_alloc();
  return b = new (bytes) record_block;
}

}  // namespace

void* text_analysis::operator new(size_t size) {
  if (size != sizeof(text_analysis)) return ::operator new(size);
  record_block* b = record_block_with_room();
  char* at = reinterpret_cast<char*>(b + 1) + size_t(b->used++) * record_place_size;
  b->live.fetch_add(1, std::memory_order_relaxed);
  reinterpret_cast<record_place*>(at)->block = b;
  return at + sizeof(record_place);
}

void text_analysis::operator delete(void* p, size_t size) {
  if (!p) return;
  if (size != sizeof(text_analysis)) return ::operator delete(p);
  record_block_let_go(reinterpret_cast<record_place*>(static_cast<char*>(p) - sizeof(record_place))->block);
}

}  // namespace d2d
