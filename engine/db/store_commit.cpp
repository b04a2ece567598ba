// Commit: the transaction's working root becomes the committed one. Old versions of changed
// objects are released in the working bitmap, every new page is written and flushed while the
// header still names the old root, and only then the header that switches roots is written.
// Afterwards the next working root starts as a copy of the new committed one, on the other
// index copy.
//
// The header's copy goes with the pages, in their flush: an open reads the copy only when page 0
// fails its checks, and page 0, whole until then, is written once the copy and the pages are
// durable. The working root never needs writing on its own: while a transaction runs the file
// is dirty, and an open rebuilds the working root of a dirty file from the committed one.
#include <algorithm>

#include "db/store.h"

namespace db {

bool dbStore::commit() {
  EnterCriticalSection(&lock_);
  bool ok = false;
  if (!opened_) {
    report(db_not_open, "Database not opened");
  } else if (failed_) {
    report(db_file_error, "Database refuses changes after a failed operation");
  } else {
    try {
      if (modified_) commit_transaction();
      ok = true;
    } catch (const dbException&) {
    }
  }
  LeaveCriticalSection(&lock_);
  return ok;
}

void dbStore::commit_transaction() {
  const uint32_t a = committed_index_used_, b = index_used_, c = header_.curr, o = 1 - c;
  dbRootRecord &next = header_.root[o], &old = header_.root[c];
  bool index_moved = next.index_size > old.index_size;
  if (index_moved) {
    next.shadow_index = allocate(next.index_size * 4);
    next.shadow_index_size = next.index_size;
    clone_bitmap(old.index, old.index_size * 4);
    free(old.index, old.index_size * 4);
  }
  free_old_versions(a);
  clear_modified_flags(a, b);
  dbFileHeader switched = header_;
  switched.curr = o;
  encode_header(switched);
  if (header_copy_ && file_->write(db_page_size, header_page_, db_page_size) != 0)
    raise(db_file_error, "Failed to write header");
  cache_.flush();
  if (file_->write(0, header_page_, db_page_size) != 0 || file_->flush() != 0)
    raise(db_file_error, "Failed to flush changes to the disk");
  header_.curr = o;
  prepare_next_working(index_moved, a, b);
  committed_index_used_ = b;
  modified_ = gc_done_ = false;
  // sectors of what was the committed state may take new data now: only where the transaction
  // freed space, elsewhere the committed state now holds what the working one did
  for (uint32_t p : freed_bitmap_pages_) max_hole_[p] = INT32_MAX;
  freed_bitmap_pages_.clear();
  changed_bitmap_pages_.clear();
  // pages look for the holes of the old versions just freed from the start of the file, away
  // from where the records go on
  page_cursor_ = {db_first_bitmap_page, 0};
}

// Space of committed versions that the working state replaced or dropped. Every bitmap page
// concerned gets its working copy before anything is freed, so that no page moved meanwhile can
// land in space the committed state still uses.
void dbStore::free_old_versions(uint32_t below) {
  const dbRootRecord& old = committed();
  std::vector<std::pair<uint32_t, uint32_t>> released;
  // an index page of both copies at a time: a transaction that changes pages all over a large
  // tree dirties most index pages, and an entry at a time cost two cache lookups an id
  uint32_t was[db_entries_per_page], now[db_entries_per_page];
  for (uint32_t p = 0; p * db_entries_per_page < below; ++p) {
    if (!dirty_index_pages_[p]) continue;
    uint32_t first = p * db_entries_per_page, count = std::min(below - first, db_entries_per_page);
    cache_.get(old.index + first * 4, was, count * 4);
    cache_.get(working().index + first * 4, now, count * 4);
    for (uint32_t i = 0; i < count; ++i) {
      if (was[i] == now[i] || (was[i] & db_free_entry) || was[i] == 0) continue;
      uint32_t position = was[i] & ~db_flag_bits;
      released.emplace_back(position, (was[i] & db_page_object) ? db_page_size : record_extent_at(position));
    }
  }
  for (auto [position, size] : released) clone_bitmap(position, size);
  for (auto [position, size] : released) free(position, size);
}

void dbStore::clear_modified_flags(uint32_t a, uint32_t b) {
  const dbRootRecord& w = working();
  uint32_t pages = (w.index_size + db_entries_per_page - 1) / db_entries_per_page;
  for (uint32_t p = 0; p < pages; ++p) {
    bool new_ids = b > a && p >= a / db_entries_per_page && p <= (b - 1) / db_entries_per_page;
    bool changed = p * db_entries_per_page < a && dirty_index_pages_[p];
    if (!new_ids && !changed) continue;
    auto* entries = reinterpret_cast<uint32_t*>(cache_.find(w.index + p * db_page_size, true));
    for (uint32_t i = 0; i < db_entries_per_page; ++i) entries[i] &= ~db_modified;
    cache_.unpin(entries);
  }
}

void dbStore::prepare_next_working(bool index_moved, uint32_t a, uint32_t b) {
  const dbRootRecord& done = committed();
  dbRootRecord& next = working();
  next.size = done.size;
  next.index_used = done.index_used;
  next.free_list = done.free_list;
  next.bitmap_end = done.bitmap_end;
  next.root_object = done.root_object;
  next.class_list = done.class_list;
  if (index_moved) {
    next.index = done.shadow_index;
    next.index_size = done.shadow_index_size;
    next.shadow_index = done.index;
    next.shadow_index_size = done.index_size;
    cache_.copy(next.index, done.index, b * 4);
    dirty_index_pages_.assign(next.index_size / db_entries_per_page + 1, false);
    return;
  }
  uint32_t whole = a / db_entries_per_page;
  for (uint32_t p = 0; p < whole; ++p) {
    if (!dirty_index_pages_[p]) continue;
    cache_.copy(next.index + p * db_page_size, done.index + p * db_page_size, db_page_size);
    dirty_index_pages_[p] = false;
  }
  uint32_t start = whole * db_entries_per_page;
  if (b > start && (dirty_index_pages_[whole] || a != b)) {
    cache_.copy(next.index + start * 4, done.index + start * 4, (b - start) * 4);
    std::fill(dirty_index_pages_.begin() + whole, dirty_index_pages_.end(), false);
  }
}

}  // namespace db
