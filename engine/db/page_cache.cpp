// The page cache. Frame descriptor 0 heads a circular recently-used list (front: released last);
// descriptors 1..pool_size describe the pool's pages. Pages at or past file_end are never read:
// they are zeros. Below it, only a page that the file does not hold at all reads as zeros; a read
// that comes back short inside the file is a failure, never silently a page of zeros.
//
// A flush writes the dirty sectors in position order, joining runs that go on into the next
// page into one transfer through a staging buffer. Reads that go through the file page after
// page (range scans over records written in order) take the pages ahead in one transfer too.
#include "db/page_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>

#include "db/db_format.h"

#include "windows.h"

namespace db {

namespace {

constexpr uint32_t sector_size = 512;
constexpr uint8_t all_sectors = 0xFF;
constexpr uint32_t staging_bytes = 128 * 4096;
constexpr uint32_t first_window = 32;  // pages of a stream's first read ahead
constexpr uint32_t stream_reach = 4;  // pages past a lone miss where a stream goes on

// The sectors that n bytes of a page from offset `from` on touch.
uint8_t sectors_of(uint32_t from, uint32_t n) {
  uint32_t first = from / sector_size, last = (from + n - 1) / sector_size;
  return uint8_t((0xFFu >> (7 - (last - first))) << first);
}

// each(from, to) for every run of set bits, as byte offsets in the page; false as soon as one is.
template <class Each>
bool for_each_run(uint8_t sectors, Each each) {
  for (uint32_t s = 0; s < 8;) {
    if (!(sectors >> s & 1)) {
      ++s;
      continue;
    }
    uint32_t e = s;
    while (e < 8 && (sectors >> e & 1)) ++e;
    if (!each(s * sector_size, e * sector_size)) return false;
    s = e;
  }
  return true;
}

}  // namespace

bool dbPageCache::open(dbFile* file, uint32_t file_end, uint32_t pool_size) {
  close();
  file_ = file;
  file_end_ = file_end;
  pool_size_ = pool_size;
  whole_pages_ = false;
  // from the heap: a reopen takes memory the process has already touched instead of faulting in
  // a fresh page for every frame it fills
  buffer_ = static_cast<uint8_t*>(::operator new(size_t(pool_size) * 4096, std::align_val_t(4096), std::nothrow));
  staging_ = static_cast<uint8_t*>(::operator new(staging_bytes, std::align_val_t(4096), std::nothrow));
  if (!buffer_ || !staging_) {
    close();
    return false;
  }
  frames_.assign(pool_size + 1, frame{});
  frames_[0].lru_next = frames_[0].lru_prev = 0;
  for (uint32_t f = 1; f <= pool_size; ++f) frames_[f].lru_next = f < pool_size ? f + 1 : 0;
  free_head_ = 1;
  hash_.assign(std::bit_ceil(std::max<uint32_t>(16384, pool_size)), 0);
  dirty_.clear();
  dirty_.reserve(pool_size);
  std::fill(std::begin(recent_misses_), std::end(recent_misses_), miss{UINT32_MAX, 0});
  return true;
}

void dbPageCache::close() {
  ::operator delete(buffer_, std::align_val_t(4096));
  ::operator delete(staging_, std::align_val_t(4096));
  buffer_ = staging_ = nullptr;
  frames_.clear();
  hash_.clear();
  dirty_.clear();
}

// Every read and write of the file pins and unpins a page: these steps index the frames
// through a plain pointer, which costs nothing more where the compiler inlines and much less
// where it does not (the test build).
void dbPageCache::lru_unlink(uint32_t f) {
  frame* fr = frames_.data();
  fr[fr[f].lru_prev].lru_next = fr[f].lru_next;
  fr[fr[f].lru_next].lru_prev = fr[f].lru_prev;
}

void dbPageCache::lru_push_front(uint32_t f) {
  frame* fr = frames_.data();
  fr[f].lru_next = fr[0].lru_next;
  fr[f].lru_prev = 0;
  fr[fr[0].lru_next].lru_prev = f;
  fr[0].lru_next = f;
}

void dbPageCache::hash_unlink(uint32_t f) {
  uint32_t* link = &chain_of(frames_[f].position);
  while (*link != f) link = &frames_[*link].hash_next;
  *link = frames_[f].hash_next;
}

void dbPageCache::mark_dirty(uint32_t f, uint8_t sectors) {
  if (!sectors) return;
  frame& fr = frames_.data()[f];
  fr.checked_as = 0;  // a writer that checks what it wrote says so again
  if (!fr.sectors) {
    fr.dirty_slot = uint32_t(dirty_.size());
    dirty_.push_back(f);
  }
  fr.sectors |= sectors;
}

uint8_t dbPageCache::sectors_to_write(const frame& fr) const {
  return (whole_pages_ || !(fr.flags & frame_held)) ? all_sectors : fr.sectors;
}

// False when the file refused a part of a page (unbuffered on a device of 4096-byte sectors):
// from then on pages go whole, and the caller writes again.
bool dbPageCache::write_bytes(uint32_t position, const uint8_t* bytes, uint32_t length) {
  int result = file_->write(position, bytes, length);
  if (result == 0) return true;
  if (result == ERROR_INVALID_PARAMETER && !whole_pages_ && (position % 4096 || length % 4096)) {
    whole_pages_ = true;
    return false;
  }
  errors_.raise(db_file_error, "Failed to write page");
}

void dbPageCache::written(uint32_t f) {
  frame& fr = frames_[f];
  fr.sectors = 0;
  fr.flags |= frame_held;
  if (fr.position >= file_end_) file_end_ = fr.position + 4096;
}

void dbPageCache::write_frame(uint32_t f) {
  auto direct = [&](uint32_t from, uint32_t to) {
    return write_bytes(frames_[f].position + from, bytes_of(f) + from, to - from);
  };
  while (!for_each_run(sectors_to_write(frames_[f]), direct)) {
  }
  written(f);
}

bool dbPageCache::write_pieces() {
  const piece& first = pieces_.front();
  uint32_t position = frames_[first.frame].position + first.from;
  if (pieces_.size() == 1) return write_bytes(position, bytes_of(first.frame) + first.from, first.to - first.from);
  uint32_t n = 0;
  for (const piece& p : pieces_) {
    memcpy(staging_ + n, bytes_of(p.frame) + p.from, p.to - p.from);
    n += p.to - p.from;
  }
  return write_bytes(position, staging_, n);
}

// The dirty list in position order; false when everything is to go again as whole pages.
bool dbPageCache::write_dirty() {
  pieces_.clear();
  uint32_t joined = 0;
  for (uint32_t f : dirty_) {
    bool ok = for_each_run(sectors_to_write(frames_[f]), [&](uint32_t from, uint32_t to) {
      bool goes_on = !pieces_.empty() && pieces_.back().to == 4096 && from == 0 &&
                     frames_[pieces_.back().frame].position + 4096 == frames_[f].position &&
                     joined + (to - from) <= staging_bytes;
      if (!goes_on && !pieces_.empty()) {
        if (!write_pieces()) return false;
        pieces_.clear();
        joined = 0;
      }
      pieces_.push_back({f, from, to});
      joined += to - from;
      return true;
    });
    if (!ok) return false;
  }
  return pieces_.empty() || write_pieces();
}

uint32_t dbPageCache::take_frame() {
  if (uint32_t f = free_head_) {
    free_head_ = frames_[f].lru_next;
    return f;
  }
  uint32_t f = frames_[0].lru_prev;
  if (!f) errors_.raise(db_file_error, "Every page of the pool is in use");
  if (frames_[f].sectors) {
    write_frame(f);
    uint32_t slot = frames_[f].dirty_slot;
    dirty_[slot] = dirty_.back();
    frames_[dirty_[slot]].dirty_slot = slot;
    dirty_.pop_back();
  }
  hash_unlink(f);
  lru_unlink(f);
  return f;
}

bool dbPageCache::cached(uint32_t position) {
  for (uint32_t f = chain_of(position); f; f = frames_[f].hash_next)
    if (frames_[f].position == position) return true;
  return false;
}

// A frame that can take a page read ahead without a write: a free one, or the least recently
// released when it is clean.
uint32_t dbPageCache::clean_frame() {
  if (uint32_t f = free_head_) {
    free_head_ = frames_[f].lru_next;
    return f;
  }
  uint32_t f = frames_[0].lru_prev;
  if (!f || frames_[f].sectors) return 0;
  hash_unlink(f);
  lru_unlink(f);
  return f;
}

// Whether a missed page goes on from a stream whose last page read was `m`: it lies within
// the stream's reach past it, and the pages between are cached but for a run right before it,
// which the read takes too (an index leaf read before the records around it, or after them).
bool dbPageCache::goes_on(const miss& m, uint32_t position, uint32_t& behind) {
  if (m.position == UINT32_MAX || position <= m.position) return false;
  const uint32_t between = (position - m.position) / 4096 - 1;
  if (between >= std::max(m.window, stream_reach)) return false;
  behind = 0;
  while (behind < between && !cached(position - (behind + 1) * 4096)) ++behind;
  for (uint32_t at = m.position + 4096; at < position - behind * 4096; at += 4096)
    if (!cached(at)) return false;
  return true;
}

// The pages around a missed one that a read takes with it: when it goes on from a stream read
// lately, the uncached pages between them and as many of the following pages as are not cached,
// below file_end. A stream that goes on past what was read ahead for it takes twice as many the
// next time, up to a staging buffer's worth, so that a long scan costs few transfers and a short
// one reads little past it.
dbPageCache::read_span dbPageCache::span_of(uint32_t position) {
  read_span span{};
  for (const miss& m : recent_misses_) {
    uint32_t behind;
    if (!goes_on(m, position, behind)) continue;
    uint32_t window = m.window ? std::min(2 * m.window, staging_bytes / 4096) : first_window;
    if (window > span.window) span = {behind, 0, window};
  }
  span.behind = std::min(span.behind, span.window / 2);
  while (span.behind + span.ahead + 1 < span.window && position + (span.ahead + 2) * uint64_t(4096) <= file_end_ &&
         !cached(position + (span.ahead + 1) * 4096))
    ++span.ahead;
  return span;
}

// Reads a missed page with the pages around it in one transfer; they go into clean frames as
// released pages. False when the transfer failed: the page is then read alone.
bool dbPageCache::read_around(uint32_t f, const read_span& span) {
  const uint32_t first = frames_[f].position - span.behind * 4096, pages = span.behind + 1 + span.ahead;
  if (file_->read(first, staging_, pages * 4096) != 0) return false;
  memcpy(bytes_of(f), staging_ + span.behind * 4096, 4096);
  for (uint32_t i = 0; i < pages; ++i) {
    if (i == span.behind) continue;
    uint32_t g = clean_frame();
    if (!g) break;
    uint32_t at = first + i * 4096;
    frames_[g] = frame{0, 0, chain_of(at), 0, at, 0, 0, frame_held, 0};
    chain_of(at) = g;
    memcpy(bytes_of(g), staging_ + i * 4096, 4096);
    lru_push_front(g);
  }
  return true;
}

void dbPageCache::note_miss(uint32_t position, uint32_t window) {
  recent_misses_[next_miss_] = {position, window};
  next_miss_ = (next_miss_ + 1) % std::size(recent_misses_);
}

void dbPageCache::fill(uint32_t f) {
  uint8_t* page = bytes_of(f);
  uint32_t position = frames_[f].position;
  if (position >= file_end_) {
    memset(page, 0, 4096);
    return;
  }
  read_span span = span_of(position);
  if ((span.behind || span.ahead) && read_around(f, span)) {
    frames_[f].flags |= frame_held;
    note_miss(position + span.ahead * 4096, span.window);  // where the next read ahead follows on
    return;
  }
  note_miss(position, 0);
  int result = file_->read(position, page, 4096);
  if (result == 0) {
    frames_[f].flags |= frame_held;
    return;
  }
  if (result == -1 && !file_->holds(position)) {
    memset(page, 0, 4096);
    return;
  }
  errors_.raise(db_file_error, "Failed to read page");
}

uint8_t* dbPageCache::pin(uint32_t position, uint8_t sectors, bool read) {
  frame* fr = frames_.data();
  for (uint32_t f = chain_of(position); f; f = fr[f].hash_next) {
    if (fr[f].position != position) continue;
    if (fr[f].pin_count++ == 0) lru_unlink(f);
    mark_dirty(f, sectors);
    return bytes_of(f);
  }
  uint32_t f = take_frame();
  frames_[f] = frame{0, 0, 0, 1, position, 0, 0, 0, 0};
  if (read) {
    try {
      fill(f);
    } catch (...) {
      // the frame holds nothing: back to the free list
      frames_[f].lru_next = free_head_;
      free_head_ = f;
      throw;
    }
  }
  // linked as the chain is after the fill, whose read ahead may have taken the chain's head
  frames_[f].hash_next = chain_of(position);
  chain_of(position) = f;
  mark_dirty(f, sectors);
  return bytes_of(f);
}

uint8_t* dbPageCache::find(uint32_t position, bool for_update) { return pin(position, for_update ? all_sectors : 0, true); }

uint8_t* dbPageCache::overwrite(uint32_t position) { return pin(position, all_sectors, false); }

void dbPageCache::unpin(const void* pointer) {
  uint32_t f = frame_of(pointer);
  if (--frames_.data()[f].pin_count == 0) lru_push_front(f);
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

// A whole page put is not read first.
void dbPageCache::put(uint32_t position, const void* bytes, uint32_t length) {
  const auto* from = static_cast<const uint8_t*>(bytes);
  while (length) {
    uint32_t within = position % 4096, n = std::min(length, 4096 - within);
    uint8_t* page = pin(position - within, sectors_of(within, n), n < 4096);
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
    std::sort(dirty_.begin(), dirty_.end(), [&](uint32_t a, uint32_t b) { return frames_[a].position < frames_[b].position; });
    for (uint32_t slot = 0; slot < dirty_.size(); ++slot) frames_[dirty_[slot]].dirty_slot = slot;
    // what a failure leaves unwritten stays dirty for a later flush
    while (!write_dirty()) {
    }
    for (uint32_t f : dirty_) written(f);
    dirty_.clear();
  }
  if (file_->flush() != 0) errors_.raise(db_file_error, "Failed to flush pages pool");
}

}  // namespace db
