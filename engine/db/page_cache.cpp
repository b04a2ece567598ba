// The page cache. Frame descriptor 0 heads a circular recently-used list (front: released last);
// descriptors 1..pool_size describe the pool's pages. Pages at or past file_end are never read:
// they are zeros. Below it, only a page that the file does not hold at all reads as zeros; a read
// that comes back short inside the file is a failure, never silently a page of zeros.
#include "db/page_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "db/db_format.h"

#include "windows.h"

namespace db {

bool dbPageCache::open(dbFile* file, uint32_t file_end, uint32_t pool_size) {
  close();
  file_ = file;
  file_end_ = file_end;
  pool_size_ = pool_size;
  buffer_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, size_t(pool_size) * 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!buffer_) return false;
  frames_.assign(pool_size + 1, frame{});
  frames_[0].lru_next = frames_[0].lru_prev = 0;
  for (uint32_t f = 1; f <= pool_size; ++f) frames_[f].lru_next = f < pool_size ? f + 1 : 0;
  free_head_ = 1;
  hash_.assign(std::bit_ceil(std::max<uint32_t>(16384, pool_size)), 0);
  dirty_.clear();
  dirty_.reserve(pool_size);
  flushing_ = false;
  return true;
}

void dbPageCache::close() {
  if (buffer_) VirtualFree(buffer_, 0, MEM_RELEASE);
  buffer_ = nullptr;
  frames_.clear();
  hash_.clear();
  dirty_.clear();
}

void dbPageCache::lru_unlink(uint32_t f) {
  frames_[frames_[f].lru_prev].lru_next = frames_[f].lru_next;
  frames_[frames_[f].lru_next].lru_prev = frames_[f].lru_prev;
}

void dbPageCache::lru_push_front(uint32_t f) {
  frames_[f].lru_next = frames_[0].lru_next;
  frames_[f].lru_prev = 0;
  frames_[frames_[0].lru_next].lru_prev = f;
  frames_[0].lru_next = f;
}

void dbPageCache::hash_unlink(uint32_t f) {
  uint32_t* link = &chain_of(frames_[f].position);
  while (*link != f) link = &frames_[*link].hash_next;
  *link = frames_[f].hash_next;
}

void dbPageCache::mark_dirty(uint32_t f) {
  if (frames_[f].flags & frame_dirty) return;
  frames_[f].flags |= frame_dirty;
  frames_[f].dirty_slot = uint32_t(dirty_.size());
  dirty_.push_back(f);
}

void dbPageCache::write_frame(uint32_t f) {
  frame& fr = frames_[f];
  if (file_->write(fr.position, bytes_of(f), 4096) != 0) errors_.raise(db_file_error, "Failed to write page");
  fr.flags &= ~frame_dirty;
  if (fr.position >= file_end_) file_end_ = fr.position + 4096;
}

uint32_t dbPageCache::take_frame() {
  if (uint32_t f = free_head_) {
    free_head_ = frames_[f].lru_next;
    return f;
  }
  uint32_t f = frames_[0].lru_prev;
  if (!f) errors_.raise(db_file_error, "Every page of the pool is in use");
  if (frames_[f].flags & frame_dirty) {
    write_frame(f);
    if (!flushing_) {
      uint32_t slot = frames_[f].dirty_slot;
      dirty_[slot] = dirty_.back();
      frames_[dirty_[slot]].dirty_slot = slot;
      dirty_.pop_back();
    }
  }
  hash_unlink(f);
  lru_unlink(f);
  return f;
}

void dbPageCache::fill(uint32_t f) {
  uint8_t* page = bytes_of(f);
  uint32_t position = frames_[f].position;
  if (position >= file_end_) {
    memset(page, 0, 4096);
    return;
  }
  int result = file_->read(position, page, 4096);
  if (result == 0) return;
  if (result == -1 && !file_->holds(position)) {
    memset(page, 0, 4096);
    return;
  }
  errors_.raise(db_file_error, "Failed to read page");
}

uint8_t* dbPageCache::find(uint32_t position, bool for_update) {
  for (uint32_t f = chain_of(position); f; f = frames_[f].hash_next) {
    if (frames_[f].position != position) continue;
    if (frames_[f].pin_count++ == 0) lru_unlink(f);
    if (for_update) mark_dirty(f);
    return bytes_of(f);
  }
  uint32_t f = take_frame();
  frames_[f] = frame{0, 0, chain_of(position), 1, position, 0, 0};
  try {
    fill(f);
  } catch (...) {
    // the frame holds nothing: back to the free list
    frames_[f].lru_next = free_head_;
    free_head_ = f;
    throw;
  }
  chain_of(position) = f;
  if (for_update) mark_dirty(f);
  return bytes_of(f);
}

void dbPageCache::unpin(const void* pointer) {
  uint32_t f = uint32_t((static_cast<const uint8_t*>(pointer) - buffer_) / 4096) + 1;
  if (--frames_[f].pin_count == 0) lru_push_front(f);
}

void dbPageCache::copy(uint32_t destination, uint32_t source, uint32_t length) {
  uint8_t chunk[4096];
  length = uint32_t(std::min<uint64_t>(round_up(length, 4), 0xFFFFFFFFu));
  while (length) {
    uint32_t n = std::min({length, 4096 - source % 4096, 4096 - destination % 4096});
    get(source, chunk, n);
    put(destination, chunk, n);
    source += n;
    destination += n;
    length -= n;
  }
}

void dbPageCache::put(uint32_t position, const void* bytes, uint32_t length) {
  const auto* from = static_cast<const uint8_t*>(bytes);
  while (length) {
    uint32_t within = position % 4096, n = std::min(length, 4096 - within);
    uint8_t* page = find(position - within, true);
    memcpy(page + within, from, n);
    unpin(page);
    from += n;
    position += n;
    length -= n;
  }
}

void dbPageCache::get(uint32_t position, void* bytes, uint32_t length) {
  auto* to = static_cast<uint8_t*>(bytes);
  while (length) {
    uint32_t within = position % 4096, n = std::min(length, 4096 - within);
    uint8_t* page = find(position - within, false);
    memcpy(to, page + within, n);
    unpin(page);
    to += n;
    position += n;
    length -= n;
  }
}

void dbPageCache::flush() {
  if (!dirty_.empty()) {
    flushing_ = true;
    std::sort(dirty_.begin(), dirty_.end(), [&](uint32_t a, uint32_t b) { return frames_[a].position < frames_[b].position; });
    try {
      for (uint32_t f : dirty_) write_frame(f);
    } catch (...) {
      // what was not written stays dirty for a later flush
      std::erase_if(dirty_, [&](uint32_t f) { return !(frames_[f].flags & frame_dirty); });
      for (uint32_t slot = 0; slot < dirty_.size(); ++slot) frames_[dirty_[slot]].dirty_slot = slot;
      flushing_ = false;
      throw;
    }
    flushing_ = false;
    dirty_.clear();
  }
  if (file_->flush() != 0) errors_.raise(db_file_error, "Failed to flush pages pool");
}

}  // namespace db
