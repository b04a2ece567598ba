// The pool of 4096-byte pages through which every read and write of a database goes. Pages are
// pinned while used; released pages wait on a recently-used list, and dirty ones are written when
// their frame is taken for another page or at a flush, in position order.
//
// A page is written by its dirty 512-byte sectors only, so that a write torn or garbled by a
// crash reaches no sector that the write did not change (the allocator keeps new data out of
// sectors that hold committed data). A page the file does not wholly hold yet is written whole.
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
  // The page at a page-aligned position, pinned and dirty, for a caller that fills all of it:
  // what the file holds there is not read.
  uint8_t* overwrite(uint32_t position);
  void unpin(const void* pointer);
  // The id of the page object a pinned page was checked as since it was read or written (0 for
  // none): its reader or writer sets it, and a new read or a change of the frame clears it.
  uint32_t& checked_as(const void* pointer) { return frames_.data()[frame_of(pointer)].checked_as; }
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
    uint32_t lru_next, lru_prev, hash_next, pin_count, position, dirty_slot;
    uint8_t sectors;  // the dirty ones, a bit each
    uint8_t flags;
    uint32_t checked_as;  // the page object the bytes were checked as, 0 for none
  };
  enum { frame_held = 1 };  // the file holds the whole page
  // Bytes of consecutive frames that one transfer writes.
  struct piece {
    uint32_t frame, from, to;  // byte offsets in the page
  };

  uint32_t& chain_of(uint32_t position) { return hash_[(position / 4096) & (hash_.size() - 1)]; }
  uint8_t* bytes_of(uint32_t f) { return buffer_ + size_t(f - 1) * 4096; }
  uint32_t frame_of(const void* pointer) const {
    return uint32_t((static_cast<const uint8_t*>(pointer) - buffer_) / 4096) + 1;
  }
  void lru_unlink(uint32_t f);
  void lru_push_front(uint32_t f);
  void hash_unlink(uint32_t f);
  uint8_t* pin(uint32_t position, uint8_t sectors, bool read);
  void mark_dirty(uint32_t f, uint8_t sectors);
  uint8_t sectors_to_write(const frame& fr) const;
  bool write_bytes(uint32_t position, const uint8_t* bytes, uint32_t length);
  bool write_pieces();
  bool write_dirty();
  void written(uint32_t f);
  void write_frame(uint32_t f);
  uint32_t take_frame();
  bool cached(uint32_t position);
  uint32_t clean_frame();
  // Pages missed lately, each with the pages its stream read ahead last (0 for none).
  struct miss {
    uint32_t position, window;
  };
  // What a read of a missed page takes with it: pages before it and after it, and the stream's
  // window for the next read.
  struct read_span {
    uint32_t behind, ahead, window;
  };
  bool goes_on(const miss& m, uint32_t position, uint32_t& behind);
  read_span span_of(uint32_t position);
  bool read_around(uint32_t f, const read_span& span);
  void note_miss(uint32_t position, uint32_t window);
  void fill(uint32_t f);

  dbErrorSink& errors_;
  dbFile* file_ = nullptr;
  uint8_t* buffer_ = nullptr;
  uint8_t* staging_ = nullptr;  // where pieces of several frames are joined for one transfer
  uint32_t pool_size_ = 0;
  std::vector<frame> frames_;
  std::vector<uint32_t> hash_;
  uint32_t free_head_ = 0;
  std::vector<uint32_t> dirty_;
  std::vector<piece> pieces_;
  bool whole_pages_ = false;  // the file refuses transfers of parts of pages
  miss recent_misses_[4];
  uint32_t next_miss_ = 0;
  uint64_t file_end_ = 0;
};

}  // namespace db
