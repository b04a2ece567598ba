// Small memory blocks for one thread: a free list per size class (multiples of 16 bytes up to
// 320, the size of a DOM element) and a run of fresh memory carved from 64 KB chunks. The counted blocks of strings and
// arrays are mostly this small and short-lived, and their owners always know their sizes, so
// a block needs no header and a freed block serves the next request of its class at once.
#pragma once

#include <cstddef>
#include <mutex>

namespace tool::memory {

// What the caches of ended threads leave behind, and the list of every chunk, shared by all
// caches under one lock. Chunks are kept for the life of the process.
class block_spare {
public:
  constexpr block_spare() = default;
  // Tests only: frees every chunk (no block of this spare may be in use any more).
  void free_chunks();

private:
  friend class small_blocks;
  // A free block. The head of a list handed to the spare also links the next such list, so
  // that handing a cache back and refilling from the spare take whole lists at once.
  struct link {
    link* next;
    link* next_list;
  };
  struct region {
    region* next;
    char* end;
  };
  static constexpr size_t class_count = 20;
  std::mutex lock_;
  link* lists_[class_count] = {};  // lists of lists, by class
  region* regions_ = nullptr;  // unused runs of fresh memory, each holding its own record
  link* chunks_ = nullptr;     // every chunk, linked through its first bytes
};

class small_blocks {
public:
  static constexpr size_t granule = 16;
  static constexpr size_t largest = block_spare::class_count * 16;
  static constexpr size_t chunk_size = 64 * 1024;
  static constexpr bool fits(size_t size) { return size <= largest; }

  constexpr explicit small_blocks(block_spare* spare) : spare_(spare) {}

  // A block of at least size bytes (size fits), 16-byte aligned, from this cache alone;
  // null when the cache is empty and take_new must be asked.
  void* take_cached(size_t size) {
    size_t c = class_of(size);
    if (link* b = lists_[c]) {
      // The next block of the class is fetched ahead: its link is read by the next request.
      lists_[c] = b->next;
      __builtin_prefetch(b->next, 1);
      return b;
    }
    size_t bytes = (c + 1) * granule;
    if (size_t(run_end_ - run_) < bytes) return nullptr;
    void* p = run_;
    run_ += bytes;
    return p;
  }
  // The same, refilled from the spare or from a new chunk; null when memory is exhausted.
  void* take_new(size_t size);
  // A block of this cache's classes; size is the size it was taken with.
  void give(void* block, size_t size) {
    link* b = static_cast<link*>(block);
    size_t c = class_of(size);
    b->next = lists_[c];
    lists_[c] = b;
  }
  // Moves the free blocks and the rest of the fresh run to the spare (when the thread ends).
  void hand_back();

private:
  using link = block_spare::link;
  static constexpr size_t class_of(size_t size) { return size ? (size - 1) / granule : 0; }
  bool refill_from_spare(size_t c);

  block_spare* spare_;
  link* lists_[block_spare::class_count] = {};
  char* run_ = nullptr;
  char* run_end_ = nullptr;
};

}  // namespace tool::memory
