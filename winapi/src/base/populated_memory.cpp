// Mapping populated blocks: MAP_POPULATE makes a private writable mapping's pages present (and
// zeroed) inside the one call. A block of nearly a huge page or more starts on a huge-page
// boundary and is advised to take huge pages before its pages are made present: clearing a 2 MB
// page costs about a third of what making as many 4 KB pages present does, and a window frame
// spans one or two of them. Its length is rounded up to whole huge pages where that adds at most
// an eighth; otherwise the tail short of a whole huge page takes 4 KB pages. Freed blocks are kept, within a bound, for the next block of
// the same size: an image drawn into a fresh section, copied out and freed over and over spent
// more time mapping, faulting in and unmapping its pages than drawing. A kept block is zeroed
// again when it is handed out (unless it never served), and poisoned for the address
// sanitizer while it waits. Blocks mapped ahead wait in the same list; their pages are made
// present 256 KB at a time rather than in one call, which would hold the address space's lock
// for the whole block (some 0.8 ms for a frame of 4 KB pages) while every mapping the program's
// other threads make waits behind it. Making them present stops, and the block goes, once it
// is no longer wanted; an allocation of its size that comes while it is being made takes it
// over as it is (making present leaves the bytes of a present page as they are), so that a
// window that draws before the worker is done does not hold two frames.
#include "base/populated_memory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// The block the worker is mapping ahead.
struct block_being_made {
  uint8_t* start = nullptr;
  size_t bytes = 0;
  bool taken = false;  // by an allocation, which made the rest of its pages present
};

struct freed_blocks {
  std::mutex lock;
  std::vector<freed_block> list;  // oldest first
  size_t bytes = 0;
  block_being_made making;
};

std::atomic<size_t> bytes_held{0};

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

constexpr size_t huge_page = size_t(2) << 20;
constexpr size_t small_page = 4096;

bool takes_huge_pages(size_t bytes) { return bytes >= huge_page / 8 * 7; }

// What is mapped for a block of the size, and unmapped with it.
size_t mapped_length(size_t bytes) {
  const size_t length = (bytes + small_page - 1) & ~(small_page - 1);
  if (!takes_huge_pages(bytes)) return length;
  const size_t whole = (length + huge_page - 1) & ~(huge_page - 1);
  return (whole - length) * 8 <= length ? whole : length;
}

void unmap(void* block, size_t bytes) { munmap(block, mapped_length(bytes)); }

// Makes the block's pages present, writing a byte of each where the system has no populating
// advice (older systems). A page written after another of the same huge page is present already.
void make_present(uint8_t* block, size_t length) {
  if (madvise(block, length, MADV_POPULATE_WRITE) == 0) return;
  for (size_t at = 0; at < length; at += small_page) block[at] = 0;
}

// A block of the size with its pages present, or not yet. One of huge pages is mapped one huge
// page longer and trimmed to a huge-page boundary; without the populating advice (older systems)
// each of its pages is written once instead.
void* map_block(size_t bytes, bool present) {
  if (!takes_huge_pages(bytes)) {
    const int populate = present ? MAP_POPULATE : 0;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
  }
  const size_t length = mapped_length(bytes), span = length + huge_page;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(mapped), start = (first + huge_page - 1) & ~(huge_page - 1);
  if (start > first) munmap(mapped, start - first);
  if (const size_t after = first + span - (start + length)) munmap(reinterpret_cast<void*>(start + length), after);
  auto* block = reinterpret_cast<uint8_t*>(start);
  madvise(block, length, MADV_HUGEPAGE);
  if (present) make_present(block, length);
  return block;
}

bool keep_locked(freed_blocks& f, void* block, size_t bytes, bool zeroed) {
  if (bytes > largest_kept) return false;
  while (f.bytes + bytes > kept_at_most) {
    freed_block oldest = f.list.front();
    f.list.erase(f.list.begin());
    f.bytes -= oldest.bytes;
    ASAN_UNPOISON_MEMORY_REGION(oldest.start, oldest.bytes);
    unmap(oldest.start, oldest.bytes);
  }
  f.list.push_back({block, bytes, zeroed});
  f.bytes += bytes;
  ASAN_POISON_MEMORY_REGION(block, bytes);
  return true;
}

bool keep(void* block, size_t bytes, bool zeroed) {
  freed_blocks& f = freed();
  std::lock_guard<std::mutex> hold(f.lock);
  return keep_locked(f, block, bytes, zeroed);
}

bool taken_over(freed_blocks& f, const uint8_t* block) {
  std::lock_guard<std::mutex> hold(f.lock);
  return f.making.start == block && f.making.taken;
}

// Makes the pages of a block mapped ahead present a piece at a time while it is wanted and not
// taken over, then keeps it; false when it went (no longer wanted, or the system has no
// populating advice: nothing is made ahead then). Only one block at a time can be taken over
// while being made (the worker makes one at a time).
bool make_ahead(uint8_t* block, size_t bytes, const std::function<bool()>& wanted) {
  constexpr size_t piece = size_t(256) << 10;
  const size_t length = mapped_length(bytes);
  freed_blocks& f = freed();
  {
    std::lock_guard<std::mutex> hold(f.lock);
    if (!f.making.start) f.making = {block, bytes, false};
  }
  bool whole = true;
  for (size_t at = 0; whole && at < length && !taken_over(f, block); at += piece)
    whole = (!wanted || wanted()) && madvise(block + at, std::min(piece, length - at), MADV_POPULATE_WRITE) == 0;
  std::lock_guard<std::mutex> hold(f.lock);
  const bool taken = f.making.start == block && f.making.taken;
  if (f.making.start == block) f.making = {};
  if (taken) return true;
  if (whole && keep_locked(f, block, bytes, true)) return true;
  unmap(block, bytes);
  return false;
}

// The block being mapped ahead, when it has the size, with its pages made present.
void* take_over_ahead(size_t bytes) {
  freed_blocks& f = freed();
  uint8_t* block = nullptr;
  {
    std::lock_guard<std::mutex> hold(f.lock);
    if (!f.making.start || f.making.bytes != bytes || f.making.taken) return nullptr;
    f.making.taken = true;
    block = f.making.start;
  }
  make_present(block, mapped_length(bytes));
  return block;
}

// Under the lock: unmaps up to count blocks mapped ahead and never taken, of the size when it
// is not 0.
void forget_ahead_locked(freed_blocks& f, size_t bytes, int count) {
  for (size_t i = f.list.size(); count > 0 && i-- > 0;) {
    const freed_block found = f.list[i];
    if ((bytes && found.bytes != bytes) || !found.zeroed) continue;
    f.list.erase(f.list.begin() + ptrdiff_t(i));
    f.bytes -= found.bytes;
    ASAN_UNPOISON_MEMORY_REGION(found.start, found.bytes);
    unmap(found.start, found.bytes);
    --count;
  }
}

}  // namespace

void* allocate_populated(size_t bytes) {
  if (bytes < populated_threshold) return std::calloc(bytes ? bytes : 1, 1);
  void* block = reuse(bytes);
  if (!block) block = take_over_ahead(bytes);
  if (!block) block = map_block(bytes, true);
  if (block) bytes_held += bytes;
  return block;
}

void release_populated(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < populated_threshold) return std::free(block);
  bytes_held -= bytes;
  if (!keep(block, bytes, false)) unmap(block, bytes);
}

void map_ahead(size_t bytes, int count, const std::function<bool()>& wanted) {
  if (bytes < populated_threshold || bytes > largest_kept) return;
  for (int i = 0; i < count; ++i) {
    auto* block = static_cast<uint8_t*>(map_block(bytes, false));
    if (!block || !make_ahead(block, bytes, wanted)) return;
  }
}

void forget_mapped_ahead(size_t bytes, int count) {
  if (!bytes) return;
  freed_blocks& f = freed();
  std::lock_guard<std::mutex> hold(f.lock);
  forget_ahead_locked(f, bytes, count);
}

void forget_everything_mapped_ahead() {
  freed_blocks& f = freed();
  std::lock_guard<std::mutex> hold(f.lock);
  forget_ahead_locked(f, 0, INT32_MAX);
}

// Of the blocks mapped ahead, each counted whole or by the part of its pages present.
size_t sum_mapped_ahead(bool present_only) {
  freed_blocks& f = freed();
  std::lock_guard<std::mutex> hold(f.lock);
  size_t total = 0;
  std::vector<unsigned char> pages;
  for (const freed_block& b : f.list) {
    if (!b.zeroed) continue;
    if (!present_only) {
      total += b.bytes;
      continue;
    }
    pages.assign(mapped_length(b.bytes) / small_page, 0);
    if (mincore(b.start, mapped_length(b.bytes), pages.data()) != 0) continue;
    size_t present = size_t(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
    total += std::min(b.bytes, present * small_page);
  }
  return total;
}

size_t bytes_mapped_ahead() { return sum_mapped_ahead(false); }
size_t bytes_populated_held() { return bytes_held; }
size_t bytes_mapped_ahead_present() { return sum_mapped_ahead(true); }

}  // namespace winapi
