// File space of the working state: first fit in the allocation bitmap from a moving cursor
// (small requests and whole pages each have their own), scanning a byte at a time through tables
// of the holes in a byte, skipping bitmap pages known to be too full, and extending the bitmap at
// the end of the file when nothing fits. Bitmap pages are page objects and move on first change
// like any other, into a region whose bitmap page has moved already where one has room;
// `reserved` keeps space being handed out from being handed out twice meanwhile.
//
// A 512-byte sector that holds committed data takes no new data in the transaction: the scan
// reads such a sector's quanta as taken. The page cache writes pages by their dirty sectors, so
// a write garbled by a crash reaches nothing that the committed state holds.
//
// Small requests (records) take the space freed last where they fit in it, else go on right
// after the last one while the space there is free, and otherwise look for a run of
// records_run quanta further on, then from the start of the file (the old copies of a grown
// object index leave megabytes); only when there is none they take any hole that fits, and only
// while a quarter of the file is free, else the file grows. Records written together stay
// together in the file, the single pages that old versions of tree pages leave free go to the
// pages that replace them, and no more than a quarter of the file stays unused.
#include <algorithm>
#include <array>
#include <bit>

#include "db/store.h"

namespace db {

namespace {

struct byte_holes {
  std::array<uint8_t, 256> first, last, longest, longest_offset;
};

constexpr byte_holes make_byte_holes() {
  byte_holes t{};
  for (int x = 0; x < 256; ++x) {
    int first = 0, last = 0, longest = 0, offset = 0, run = 0;
    while (first < 8 && !(x >> first & 1)) ++first;
    while (last < 8 && !(x >> (7 - last) & 1)) ++last;
    for (int bit = 0; bit < 8; ++bit) {
      run = (x >> bit & 1) ? 0 : run + 1;
      if (run > longest) longest = run, offset = bit - run + 1;
    }
    t.first[x] = uint8_t(first), t.last[x] = uint8_t(last);
    t.longest[x] = uint8_t(longest), t.longest_offset[x] = uint8_t(offset);
  }
  return t;
}

constexpr byte_holes holes = make_byte_holes();
constexpr uint32_t page_quanta = db_page_size / db_quantum;  // 128: 16 bitmap bytes
constexpr uint32_t max_hole_cap = db_quanta_per_bitmap_page;
// 256 KiB: room for the records of a transaction, so that they lie in one stream
constexpr uint32_t records_run = 8192;

uint64_t quantum_of(uint32_t page, uint32_t byte) {
  return uint64_t(page - db_first_bitmap_page) * db_quanta_per_bitmap_page + uint64_t(byte) * 8;
}

}  // namespace

bool dbStore::reserved_overlaps(uint64_t quantum, uint32_t need) const {
  uint64_t start = quantum * db_quantum, end = start + uint64_t(need) * db_quantum;
  for (auto [position, size] : reserved_)
    if (start < uint64_t(position) + size && position < end) return true;
  return false;
}

// The committed version of a bitmap page, pinned: the page itself when the transaction has not
// changed it, null when the committed state has no such page.
const uint8_t* dbStore::committed_bitmap(uint32_t page_id, const uint8_t* page) {
  if (page_id >= committed().bitmap_end) return nullptr;
  if (!(entry(page_id) & db_modified)) return page;
  uint32_t position = committed_entry(page_id) & ~db_flag_bits;
  if (position % db_page_size || uint64_t(position) + db_page_size > committed().size)
    raise(db_bad_data, "Page object is out of the database");
  return cache_.find(position, false);
}

// A bitmap page of the working state pinned with its committed version, read as the quanta that
// can take new data.
struct dbStore::bitmap_view {
  dbStore& store;
  const uint8_t* page;
  const uint8_t* committed = nullptr;

  bitmap_view(dbStore& s, uint32_t page_id) : store(s), page(s.get_page(page_id)) {
    try {
      committed = s.committed_bitmap(page_id, page);
    } catch (...) {
      s.cache_.unpin(page);
      throw;
    }
  }
  ~bitmap_view() {
    if (committed && committed != page) store.cache_.unpin(committed);
    store.cache_.unpin(page);
  }
  bitmap_view(const bitmap_view&) = delete;
  bitmap_view& operator=(const bitmap_view&) = delete;

  // A byte of the bitmap, all taken where its sector holds committed data.
  uint8_t operator[](uint32_t i) const { return committed && (committed[i & ~1u] | committed[i | 1u]) ? 0xFF : page[i]; }
};

// Scans one bitmap page from a byte on; true with s.found set when a hole of s.need fits.
bool dbStore::scan_page(uint32_t page_id, uint32_t byte, hole_search& s, bool& dropped) {
  bitmap_view bitmap(*this, page_id);
  ++bitmap_pages_scanned_;
  bool found = false;
  for (uint32_t i = byte; i < db_page_size && !found;) {
    uint8_t x = bitmap[i];
    uint64_t candidate;
    if (s.page_request) {
      if (x) {
        s.run = 0;
        i = (i / 16 + 1) * 16;
        continue;
      }
      s.run += 8;
      if (s.run < s.need) {
        ++i;
        continue;
      }
      candidate = quantum_of(page_id, i + 1) - s.run;
    } else if (s.run + holes.first[x] >= s.need) {
      candidate = quantum_of(page_id, i) - s.run;
    } else if (holes.longest[x] >= s.need) {
      candidate = quantum_of(page_id, i) + holes.longest_offset[x];
    } else {
      s.run = holes.last[x] == 8 ? s.run + 8 : holes.last[x];
      ++i;
      continue;
    }
    if (reserved_overlaps(candidate, s.need)) {
      dropped = true;
      s.run = 0;
      // a page candidate ends at this byte: the next group of 16 follows it directly
      i = s.page_request ? i + 1 : i + (s.need + 7) / 8;
      continue;
    }
    s.found = uint32_t(candidate);
    found = true;
  }
  return found;
}

bool dbStore::scan(cursor from, uint32_t last_page, hole_search& s) {
  s.run = 0;
  for (uint32_t p = from.page; p <= last_page; ++p) {
    uint32_t byte = p == from.page ? from.byte : 0;
    if (s.page_request) byte = (byte + 15) / 16 * 16;
    uint32_t run_at_start = s.run;
    if (std::min(s.need - std::min(s.need, s.run), max_hole_cap) >= max_hole_[p]) {
      s.run = 0;
      continue;
    }
    bool dropped = false;
    if (byte < db_page_size && scan_page(p, byte, s, dropped)) return true;
    if (byte == 0 && !dropped && s.run == 0)
      max_hole_[p] = std::min<uint32_t>(max_hole_[p], std::min(s.need - std::min(s.need, run_at_start), max_hole_cap));
  }
  return false;
}

// Sets or clears count quanta from quantum on, across bitmap bytes and pages.
void dbStore::mark_quanta(uint64_t quantum, uint64_t count, bool set) {
  while (count) {
    uint32_t page_id = uint32_t(quantum / db_quanta_per_bitmap_page) + db_first_bitmap_page;
    if (page_id >= working().bitmap_end) raise(db_bad_data, "Position is past the allocation bitmap");
    uint32_t bit = uint32_t(quantum % db_quanta_per_bitmap_page);
    uint32_t n = uint32_t(std::min<uint64_t>(count, db_quanta_per_bitmap_page - bit));
    uint8_t* page = get_page_for_update(page_id);
    for (uint32_t b = bit; b < bit + n; ++b) {
      uint8_t& byte = page[b / 8];
      const uint8_t mask = uint8_t(1 << (b % 8));
      if (taken_quanta_ >= 0 && bool(byte & mask) != set) taken_quanta_ += set ? 1 : -1;
      byte = set ? byte | mask : byte & uint8_t(~mask);
    }
    cache_.unpin(page);
    if (!set) {
      max_hole_[page_id] = INT32_MAX;
      if (freed_bitmap_pages_.empty() || freed_bitmap_pages_.back() != page_id) freed_bitmap_pages_.push_back(page_id);
    }
    quantum += n;
    count -= n;
  }
}

// Takes the space found for a request: copies a moving object there and marks its quanta.
void dbStore::place(uint32_t id, uint32_t position, uint32_t size) {
  reserved_.emplace_back(position, size);
  extend_size(uint64_t(position) + size);
  if (id) {
    uint32_t e = entry(id);
    cache_.copy(position, e & ~db_flag_bits, size);
    set_entry(id, (e & db_flag_bits) | position | db_modified);
  }
  mark_quanta(position / db_quantum, size / db_quantum, true);
  reserved_.pop_back();
  if (is_bitmap_page(id)) changed_bitmap_pages_.push_back(id);
}

// A moved bitmap page goes where a bitmap page changed in this transaction already governs: in
// a region whose bitmap page has no working copy yet it would move that one too, and so on
// through every region with a free page, each transaction. Pages found full leave the list.
bool dbStore::place_in_changed_region(hole_search& s) {
  while (!changed_bitmap_pages_.empty()) {
    uint32_t p = changed_bitmap_pages_.back();
    if (p < working().bitmap_end && scan({p, 0}, p, s)) return true;
    changed_bitmap_pages_.pop_back();
  }
  return false;
}

// From the request's cursor to the end, then (with wrap) from the start; end_run is the free run
// that ends the last bitmap page.
bool dbStore::find_hole(hole_search& s, uint32_t& end_run, bool wrap) {
  cursor& c = s.page_request ? page_cursor_ : small_cursor_;
  uint32_t last = working().bitmap_end - 1;
  if (c.page > last) c = {db_first_bitmap_page, 0};
  cursor start = c;
  bool found = scan(start, last, s);
  end_run = s.run;
  if (!found && wrap && (start.page != db_first_bitmap_page || start.byte != 0))
    found = scan({db_first_bitmap_page, 0}, start.page, s);
  return found;
}

// Whether count quanta from quantum on (within one bitmap page) can take new data.
bool dbStore::free_at(uint64_t quantum, uint32_t count) {
  uint32_t page_id = uint32_t(quantum / db_quanta_per_bitmap_page) + db_first_bitmap_page;
  uint32_t bit = uint32_t(quantum % db_quanta_per_bitmap_page);
  if (page_id >= working().bitmap_end || bit + count > db_quanta_per_bitmap_page || reserved_overlaps(quantum, count))
    return false;
  bitmap_view bitmap(*this, page_id);
  for (uint32_t b = bit; b < bit + count; ++b)
    if (bitmap[b / 8] >> (b % 8) & 1) return false;
  return true;
}

// A small request's place without a search: the space freed last when it fits there, else right
// after the last small request.
bool dbStore::place_small_directly(hole_search& s) {
  uint64_t freed = small_freed_;
  small_freed_ = 0;
  if (freed && free_at(freed, s.need)) {
    s.found = uint32_t(freed);
    return true;
  }
  if (!small_end_ || !free_at(small_end_, s.need)) return false;
  s.found = uint32_t(small_end_);
  small_end_ += s.need;
  return true;
}

// Whether more than a quarter of the working state's quanta are free.
bool dbStore::mostly_free() {
  if (taken_quanta_ < 0) {
    taken_quanta_ = 0;
    for (uint32_t p = db_first_bitmap_page; p < working().bitmap_end; ++p) {
      const uint8_t* page = get_page(p);
      for (uint32_t i = 0; i < db_page_size; ++i) taken_quanta_ += std::popcount(page[i]);
      cache_.unpin(page);
    }
  }
  int64_t quanta = working().size / db_quantum;
  return (quanta - taken_quanta_) * 4 > quanta;
}

// A page that stays as it is, at the first page boundary past the records being written, when
// that page is free: a scan over records written together then reads the leaves that index them
// in the same stream. Pages that change again keep to the holes that old versions left, so that
// their moves leave no holes among the records.
bool dbStore::place_page_by_records(hole_search& s) {
  if (!small_end_) return false;
  uint64_t quantum = round_up(small_end_, page_quanta);
  if (!free_at(quantum, page_quanta)) return false;
  s.found = uint32_t(quantum);
  return true;
}

uint32_t dbStore::allocate(uint32_t size, uint32_t id, bool after_records) {
  begin_change();
  uint64_t rounded = round_up(std::max<uint32_t>(size, 1), db_quantum);
  if (rounded > 0xFFFFF000ull) raise(db_full, "Out of memory");
  size = uint32_t(rounded);
  hole_search s{size / db_quantum, size % db_page_size == 0};
  if ((after_records && size == db_page_size && place_page_by_records(s)) ||
      (is_bitmap_page(id) && place_in_changed_region(s))) {
    place(id, s.found * db_quantum, size);
    return s.found * db_quantum;
  }
  uint32_t end_run = 0;
  const bool direct = !s.page_request && place_small_directly(s);
  bool found = direct;
  if (!found && !s.page_request && s.need < records_run) {
    hole_search run{records_run, false};
    uint32_t run_at_end;
    found = find_hole(run, run_at_end, true);
    s.found = run.found;
    if (!found && !mostly_free()) {
      // the frontier: the free run that ends the bitmap, the file growing past it when too short
      if (run_at_end < s.need) return extend_bitmap(size, id, run_at_end, s);
      s.found = uint32_t(uint64_t(working().bitmap_end - db_first_bitmap_page) * db_quanta_per_bitmap_page - run_at_end);
      found = true;
    }
  }
  if (!found && !find_hole(s, end_run, true)) return extend_bitmap(size, id, end_run, s);
  uint32_t position = s.found * db_quantum;
  cursor& c = s.page_request ? page_cursor_ : small_cursor_;
  c = {position / db_bytes_per_bitmap_page + db_first_bitmap_page, position / 256 % db_page_size};
  if (!s.page_request && !direct) small_end_ = s.found + s.need;
  place(id, position, size);
  return position;
}

// Nothing fits: new bitmap pages past the last, the object starting in the free run that ends
// the old last page and the new pages following it.
uint32_t dbStore::extend_bitmap(uint32_t size, uint32_t id, uint32_t run, hole_search& s) {
  dbRootRecord& w = working();
  const uint32_t u = w.bitmap_end, per_page = db_bytes_per_bitmap_page - db_page_size;
  uint32_t k = uint32_t((std::max(extension_quantum_, size) + uint64_t(per_page) - 1) / per_page);
  if (u + k > db_last_bitmap_page + 1) k = uint32_t((uint64_t(size) + per_page - 1) / per_page);
  if (u + k > db_last_bitmap_page + 1) raise(db_full, "Out of memory");
  uint64_t region = uint64_t(u - db_first_bitmap_page) * db_bytes_per_bitmap_page;
  uint64_t position = region - uint64_t(run) * db_quantum;
  uint64_t in_region = uint64_t(s.need - run) * db_quantum;
  uint64_t first_new = round_up(region + in_region, db_page_size);
  extend_size(first_new + uint64_t(k) * db_page_size);
  for (uint32_t i = 0; i < k; ++i) {
    uint32_t page_position = uint32_t(first_new + uint64_t(i) * db_page_size);
    set_entry(u + i, page_position | db_page_object | db_modified);
    uint8_t* page = cache_.overwrite(page_position);
    memset(page, 0, db_page_size);
    cache_.unpin(page);
  }
  w.bitmap_end = u + k;
  for (uint32_t i = 0; i < k; ++i) changed_bitmap_pages_.push_back(u + i);
  reserved_.emplace_back(uint32_t(position), size);
  mark_quanta(region / db_quantum, in_region / db_quantum, true);
  mark_quanta(first_new / db_quantum, uint64_t(k) * page_quanta, true);
  // the object's first quanta in the old last page(s)
  if (run) mark_quanta(position / db_quantum, run, true);
  reserved_.pop_back();
  cursor& c = s.page_request ? page_cursor_ : small_cursor_;
  uint32_t last_full = u + uint32_t(in_region / db_bytes_per_bitmap_page);
  for (uint32_t p = u; p < last_full; ++p) max_hole_[p] = 0;
  c = {last_full, 0};
  if (!s.page_request) small_end_ = position / db_quantum + s.need;
  if (id) {
    uint32_t e = entry(id);
    cache_.copy(uint32_t(position), e & ~db_flag_bits, size);
    set_entry(id, (e & db_flag_bits) | uint32_t(position) | db_modified);
  }
  return uint32_t(position);
}

void dbStore::free(uint32_t position, uint32_t size) {
  begin_change();
  uint32_t page_id = position / db_bytes_per_bitmap_page + db_first_bitmap_page;
  uint32_t byte = position / 256 % db_page_size;
  bool small = position % db_page_size || size < db_page_size;
  cursor& c = small ? small_cursor_ : page_cursor_;
  if (c.page == page_id && c.byte > byte) c.byte = byte;
  if (small) small_freed_ = position / db_quantum;
  mark_quanta(position / db_quantum, (uint64_t(size) + db_quantum - 1) / db_quantum, false);
}

void dbStore::clone_bitmap(uint32_t position, uint32_t size) {
  uint64_t first = position / db_bytes_per_bitmap_page;
  uint64_t last = (uint64_t(position) + std::max<uint32_t>(size, 1) - 1) / db_bytes_per_bitmap_page;
  for (uint64_t p = first; p <= last; ++p) {
    uint32_t page_id = uint32_t(p) + db_first_bitmap_page;
    if (page_id >= working().bitmap_end) raise(db_bad_data, "Position is past the allocation bitmap");
    if (entry(page_id) & db_modified) continue;
    uint32_t old = page_position(page_id);
    mark_index_page(page_id);
    allocate(db_page_size, page_id);
    clone_bitmap(old, db_page_size);
  }
}

}  // namespace db
