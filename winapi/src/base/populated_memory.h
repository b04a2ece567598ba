// Zeroed memory for window frames and bitmaps that are written whole: large blocks are mapped
// with their pages made present in one call, since taking one page fault per 4 KB on first
// write costs more than drawing a small frame (blocks mapped ahead on the worker have theirs
// written present there instead). Small blocks come from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

namespace winapi {

// Zeroed memory of the size; null when it cannot be had.
void* allocate_populated(size_t bytes);
// Gives back a block from allocate_populated of the same size.
void release_populated(void* block, size_t bytes);
// Maps count zeroed blocks of the size for the next allocations of that size to take (the
// worker makes a window's first frame buffers so while its first frame is laid out); it stops,
// unmapping the block it was making, once wanted (when given) answers false.
void map_ahead(size_t bytes, int count, const std::function<bool()>& wanted = {});
// Unmaps up to count blocks of the size that were mapped ahead and never taken (a window sized
// again before it drew wants frames of its new size).
void forget_mapped_ahead(size_t bytes, int count);
// What the blocks mapped ahead and not yet taken hold, in bytes; and what of it is present.
size_t bytes_mapped_ahead();
size_t bytes_mapped_ahead_present();
// Tests only: unmaps every block mapped ahead and not yet taken.
void forget_everything_mapped_ahead();
// Tests only: what the blocks handed out and not given back hold, in bytes (those the heap
// serves left out).
size_t bytes_populated_held();

// One such block of bytes, sized once. (A vector through an allocator builds and destroys
// its bytes one call at a time where the build does not inline them: three million calls
// each way for a full-screen frame.)
class populated_bytes {
public:
  populated_bytes() = default;
  populated_bytes(const populated_bytes&) = delete;
  populated_bytes& operator=(const populated_bytes&) = delete;
  ~populated_bytes() { release(); }

  // Makes it `size` zeroed bytes; the old ones go. Throws std::bad_alloc when none can be had.
  void resize(size_t size) {
    void* block = size ? allocate_populated(size) : nullptr;
    if (size && !block) throw std::bad_alloc();
    release();
    data_ = static_cast<uint8_t*>(block);
    size_ = size;
  }
  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

private:
  void release() {
    if (data_) release_populated(data_, size_);
  }
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace winapi
