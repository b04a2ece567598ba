// Pixel blocks and the reserve of freed ones. The reserve is one list under a lock, newest
// last, searched from the newest for an exact size; when it is full the oldest blocks go back
// to the system first. Kept blocks are poisoned for the address sanitizer, so that a stale
// pointer into one is still caught.
#include "gool/pixel_storage.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <new>
#include <vector>

#include "tool/lock.h"
#include "tool/memory.h"

namespace gool::pixel_storage {

namespace {

struct kept_block {
  uint8_t* start;
  size_t size;
};

struct reserve {
  // Room for as many blocks as can be kept, so that keeping one never allocates.
  reserve() { blocks.reserve(most_kept / smallest_kept); }
  tool::mutex lock;
  std::vector<kept_block> blocks;
  size_t bytes = 0;
};

// Made on first use and never destroyed, so bitmaps freed during static destruction can
// still give their blocks back.
reserve& the_reserve() {
  static reserve* r = new reserve;
  return *r;
}

uint8_t* take_kept(size_t size) {
  reserve& r = the_reserve();
  tool::auto_lock guard(r.lock);
  for (size_t i = r.blocks.size(); i-- > 0;) {
    if (r.blocks[i].size != size) continue;
    uint8_t* block = r.blocks[i].start;
    r.blocks.erase(r.blocks.begin() + ptrdiff_t(i));
    r.bytes -= size;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
  }
  return nullptr;
}

void free_oldest(reserve& r) {
  kept_block oldest = r.blocks.front();
  r.blocks.erase(r.blocks.begin());
  r.bytes -= oldest.size;
  ASAN_UNPOISON_MEMORY_REGION(oldest.start, oldest.size);
  tool::memory::free(oldest.start, oldest.size);
}

void give_back(uint8_t* block, size_t size) {
  if (size >= smallest_kept && size <= most_kept) {
    reserve& r = the_reserve();
    tool::auto_lock guard(r.lock);
    while (r.bytes + size > most_kept) free_oldest(r);
    r.blocks.push_back({block, size});
    r.bytes += size;
    ASAN_POISON_MEMORY_REGION(block, size);
    return;
  }
  tool::memory::free(block, size);
}

class pixel_block : public tool::memory_blob {
public:
  pixel_block(uint8_t* start, size_t size) : start_(start), size_(size) {}
  ~pixel_block() override { give_back(start_, size_); }
  uint8_t* data() override { return start_; }
  size_t size() const override { return size_; }

private:
  uint8_t* start_;
  size_t size_;
};

}  // namespace

tool::handle<tool::memory_blob> make(size_t bytes, start how) {
  uint8_t* block = bytes >= smallest_kept ? take_kept(bytes) : nullptr;
  if (block && how == start::zeroed) std::memset(block, 0, bytes);
  // The allocator's zeroed memory costs no pass of its own over fresh pages.
  if (!block)
    block = static_cast<uint8_t*>(how == start::zeroed ? tool::memory::allocate_zeroed(bytes)
                                                        : tool::memory::allocate(bytes));
  if (!block) return nullptr;
  tool::handle<tool::memory_blob> storage = new (std::nothrow) pixel_block(block, bytes);
  if (!storage) tool::memory::free(block, bytes);
  return storage;
}

void release_reserve() {
  reserve& r = the_reserve();
  tool::auto_lock guard(r.lock);
  while (!r.blocks.empty()) free_oldest(r);
}

size_t reserved_bytes() {
  reserve& r = the_reserve();
  tool::auto_lock guard(r.lock);
  return r.bytes;
}

}  // namespace gool::pixel_storage
