// The pool of 4096-byte pages through which every read and write of a database goes. Pages are
// pinned while used; released pages wait on a recently-used list, and dirty ones are written when
// their frame is taken for another page or at a flush, in position order.
#pragma once

#include <cstdint>
#include <vector>

#include "db/db_error.h"
#include "db/db_file.h"

namespace db {

class dbPageCache {
 public:
  explicit dbPageCache(dbErrorSink& errors) : errors_(errors) {}
  ~dbPageCache() { close(); }
  dbPageCache(const dbPageCache&) = delete;
  dbPageCache& operator=(const dbPageCache&) = delete;

  // False when the pool cannot be allocated.
  bool open(dbFile* file, uint32_t file_end, uint32_t pool_size = 1024);
  // The page at a page-aligned position, pinned; with for_update it becomes dirty.
  uint8_t* find(uint32_t position, bool for_update);
  void unpin(const void* pointer);
  // Byte ranges across pages.
  void copy(uint32_t destination, uint32_t source, uint32_t length);
  void put(uint32_t position, const void* bytes, uint32_t length);
  void get(uint32_t position, void* bytes, uint32_t length);
  void flush();
  // Releases everything without writing.
  void close();

  uint64_t file_end() const { return file_end_; }
  bool is_open() const { return buffer_ != nullptr; }

 private:
  struct frame {
    uint32_t lru_next, lru_prev, hash_next, pin_count, position, dirty_slot, flags;
  };
  enum { frame_dirty = 1 };

  uint32_t& chain_of(uint32_t position) { return hash_[(position / 4096) & (hash_.size() - 1)]; }
  uint8_t* bytes_of(uint32_t f) { return buffer_ + size_t(f - 1) * 4096; }
  void lru_unlink(uint32_t f);
  void lru_push_front(uint32_t f);
  void hash_unlink(uint32_t f);
  void mark_dirty(uint32_t f);
  void write_frame(uint32_t f);
  uint32_t take_frame();
  void fill(uint32_t f);

  dbErrorSink& errors_;
  dbFile* file_ = nullptr;
  uint8_t* buffer_ = nullptr;
  uint32_t pool_size_ = 0;
  std::vector<frame> frames_;
  std::vector<uint32_t> hash_;
  uint32_t free_head_ = 0;
  std::vector<uint32_t> dirty_;
  bool flushing_ = false;
  uint64_t file_end_ = 0;
};

}  // namespace db
