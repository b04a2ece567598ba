// The object index of the working state: ids handed out and freed, index entries, object records
// and page objects, copied on first change in a transaction so that the committed state is never
// written. Everything read from the file is checked against the working root before it is used:
// ids against index_used, positions and record sizes against the root's size, and in checked
// files each record against the checksum that follows it.
#include <algorithm>

#include "db/checksum.h"
#include "db/store.h"

namespace db {

// Holds the store's lock for one public operation and checks that the store is open.
#define DB_HOLD_OPEN(failure)                            \
  dbStoreGuard hold(*this);                              \
  if (!opened_) {                                        \
    report(db_not_open, "Database not opened");          \
    return failure;                                      \
  }

void dbStore::begin_change() {
  if (!read_write_) raise(db_bad_data, "Database is opened in read only mode");
  if (failed_) raise(db_file_error, "Database refuses changes after a failed operation");
  if (modified_) return;
  modified_ = true;
  if (header_.dirty) return;
  header_.dirty = 1;
  write_header("Failed to write header to the file");
  cache_.flush();
}

void dbStore::check_id(uint32_t id) {
  if (id == 0 || id >= index_used_) raise(db_bad_data, "Invalid object id");
}

uint32_t dbStore::entry(uint32_t id) {
  uint32_t value;
  cache_.get(working().index + id * 4, &value, 4);
  return value;
}

void dbStore::set_entry(uint32_t id, uint32_t value) {
  ++entry_changes_;
  mark_index_page(id);
  cache_.put(working().index + id * 4, &value, 4);
}

void dbStore::check_record_position(uint32_t position) {
  if (position % db_quantum || uint64_t(position) + 8 > working().size)
    raise(db_bad_data, "Object position is out of the database");
}

void dbStore::check_record_size(uint32_t position, uint32_t size) {
  if (size < 8 || uint64_t(position) + size > working().size) raise(db_bad_data, "Object size is out of the database");
}

uint32_t dbStore::record_size_at(uint32_t position) {
  check_record_position(position);
  uint32_t size;
  cache_.get(position + 4, &size, 4);
  check_record_size(position, size);
  return size;
}

// The page of a record that lies wholly in it, pinned, or null; size is the record's either way.
const uint8_t* dbStore::record_page(uint32_t position, uint32_t& size) {
  check_record_position(position);
  const uint32_t within = position % db_page_size;
  if (within + 8 > db_page_size) {
    size = record_size_at(position);
    return nullptr;
  }
  const uint8_t* page = cache_.find(position - within, false);
  size = load32(page + within + 4);
  if (within + size <= db_page_size && size >= 8 && uint64_t(position) + size <= working().size) return page;
  cache_.unpin(page);
  check_record_size(position, size);
  return nullptr;
}

bool dbStore::page_at(uint32_t id, uint32_t& position) {
  if (id == 0 || id >= index_used_) return false;
  uint32_t e = entry(id);
  position = e & ~db_flag_bits;
  return (e & (db_page_object | db_free_entry)) == db_page_object && position % db_page_size == 0 &&
         uint64_t(position) + db_page_size <= working().size;
}

uint32_t dbStore::page_position(uint32_t id) {
  uint32_t position;
  if (!page_at(id, position)) raise(db_bad_data, "Page object is out of the database");
  return position;
}

uint8_t* dbStore::get_page(uint32_t id) { return cache_.find(page_position(id), false); }

bool dbStore::page_sum_holds(uint32_t id, const uint8_t* page) {
  return !checked_ || load32(page + 4) == page_checksum(id, page);
}

void dbStore::seal_page(uint32_t id, uint8_t* page) {
  if (checked_) store32(page + 4, page_checksum(id, page));
  cache_.checked_as(page) = id;
}

uint8_t* dbStore::get_page_for_update(uint32_t id) {
  uint32_t position = page_position(id);
  if (!(entry(id) & db_modified)) {
    mark_index_page(id);
    clone_bitmap(position, db_page_size);
    // a bitmap page may cover its own place and have moved already
    position = (entry(id) & db_modified) ? page_position(id) : allocate(db_page_size, id);
  }
  return cache_.find(position, true);
}

void dbStore::extend_size(uint64_t end) {
  if (end > 0xFFFFFFFFull) raise(db_full, "Out of memory");
  working().size = std::max(working().size, uint32_t(end));
}

// Grows the working index by half, in whole pages: each of the two copies then stays at least
// two thirds used, where doubling left a copy as little as half used. The old copy is no part of
// the committed state, so it is freed at once.
void dbStore::grow_index() {
  dbRootRecord& w = working();
  uint64_t grown = round_up(uint64_t(w.index_size) + w.index_size / 2, db_entries_per_page);
  if (grown * 4 > 0xFFFFF000ull) raise(db_full, "Out of memory");
  uint32_t old_index = w.index, old_size = w.index_size;
  uint32_t position = allocate(uint32_t(grown * 4));
  cache_.copy(position, old_index, index_used_ * 4);
  w.index = position;
  w.index_size = uint32_t(grown);
  free(old_index, old_size * 4);
  dirty_index_pages_.resize(w.index_size / db_entries_per_page + 1, false);
  // every page now lives in the new copy
  std::fill(dirty_index_pages_.begin(), dirty_index_pages_.end(), true);
}

uint32_t dbStore::allocate_id() {
  DB_HOLD_OPEN(0)
  begin_change();
  dbRootRecord& w = working();
  uint32_t id;
  if (w.free_list) {
    id = w.free_list;
    uint32_t e = entry(id);
    if (!(e & db_free_entry) || (e >> 3) >= index_used_ || id >= index_used_)
      raise(db_bad_data, "Free list of database file is corrupted");
    w.free_list = e >> 3;
    mark_index_page(id);
  } else {
    if (index_used_ + 1 > w.index_size) grow_index();
    id = index_used_++;
    working().index_used = index_used_;
  }
  set_entry(id, 0);
  return id;
}

void dbStore::free_id(uint32_t id) {
  DB_HOLD_OPEN()
  check_id(id);
  begin_change();
  set_entry(id, working().free_list * 8 + db_free_entry);
  working().free_list = id;
}

uint32_t dbStore::allocate_object(const std::vector<uint8_t>& record) {
  DB_HOLD_OPEN(0)
  uint32_t id = allocate_id();
  store_object(id, record);
  return id;
}

void dbStore::store_object(uint32_t id, std::span<const uint8_t> record) {
  DB_HOLD_OPEN()
  check_id(id);
  if (record.size() < 8 || record.size() > 0xFFFFF000u) raise(db_bad_data, "Bad object size");
  begin_change();
  uint32_t size = uint32_t(record.size()), extent = record_extent(size);
  uint32_t e = entry(id), old = e & ~db_flag_bits, position;
  if (e == 0) {
    position = allocate(extent);
  } else if (e & (db_free_entry | db_page_object)) {
    raise(db_bad_data, "Invalid object id");
  } else if (e & db_modified) {
    uint32_t old_extent = record_extent_at(old);
    position = old;
    if ((extent + 31) / 32 != (old_extent + 31) / 32) {
      position = allocate(extent);
      clone_bitmap(old, old_extent);
      free(old, old_extent);
    }
  } else {
    uint32_t old_extent = record_extent_at(old);
    mark_index_page(id);
    clone_bitmap(old, old_extent);
    position = allocate(extent);
  }
  set_entry(id, position | db_modified);
  cache_.put(position, record.data(), 4);
  cache_.put(position + 4, &size, 4);
  cache_.put(position + 8, record.data() + 8, size - 8);
  if (!checked_) return;
  dbChecksum sum(id);
  sum.add(record.data(), 4);
  sum.add(&size, 4);
  sum.add(record.data() + 8, size - 8);
  uint32_t value = sum.value();
  cache_.put(position + size, &value, 4);
}

void dbStore::check_record_sum(uint32_t position, uint32_t size, uint32_t sum) {
  if (!checked_) return;
  if (uint64_t(position) + size + 4 > working().size) raise(db_bad_data, "Object size is out of the database");
  uint32_t stored;
  cache_.get(position + size, &stored, 4);
  if (stored != sum) raise(db_bad_data, "Object record is corrupted");
}

// Where the record of an object id lies; raises code 4 when the id names none.
uint32_t dbStore::object_position(uint32_t id) {
  check_id(id);
  uint32_t e = entry(id);
  if (e == 0 || (e & (db_free_entry | db_page_object))) raise(db_bad_data, "Invalid object id");
  return e & ~db_flag_bits;
}

// Records inside one page, nearly all of them, are copied from it at one pin.
std::vector<uint8_t> dbStore::load_object(uint32_t id) {
  DB_HOLD_OPEN({})
  uint32_t position = object_position(id), size;
  std::vector<uint8_t> record;
  if (const uint8_t* page = record_page(position, size)) {
    const uint8_t* at = page + position % db_page_size;
    record.assign(at, at + size);
    cache_.unpin(page);
  } else {
    record.resize(size);
    cache_.get(position, record.data(), size);
  }
  check_record_sum(position, size, checked_ ? record_checksum(id, record.data(), size) : 0);
  return record;
}

uint32_t dbStore::read_object(uint32_t id, void* buffer, uint32_t capacity) {
  DB_HOLD_OPEN(0)
  uint32_t position = object_position(id), size;
  const uint8_t* page = record_page(position, size);
  if (!page) {
    if (size > capacity) {
      std::vector<uint8_t> whole = load_object(id);
      memcpy(buffer, whole.data(), capacity);
      return size;
    }
    cache_.get(position, buffer, size);
    check_record_sum(position, size, checked_ ? record_checksum(id, static_cast<const uint8_t*>(buffer), size) : 0);
    return size;
  }
  const uint8_t* at = page + position % db_page_size;
  memcpy(buffer, at, std::min(size, capacity));
  uint32_t sum = checked_ ? record_checksum(id, at, size) : 0;
  cache_.unpin(page);
  check_record_sum(position, size, sum);
  return size;
}

void dbStore::free_object(uint32_t id) {
  DB_HOLD_OPEN()
  uint32_t position = object_position(id), size = record_extent_at(position);
  if (entry(id) & db_modified) free(position, size);
  else clone_bitmap(position, size);
  free_id(id);
}

void dbStore::set_root(uint32_t id) {
  DB_HOLD_OPEN()
  if (id) check_id(id);
  begin_change();
  working().root_object = id;
}

uint32_t dbStore::root_object() {
  DB_HOLD_OPEN(0)
  return working().root_object;
}

uint32_t dbStore::allocate_page(bool after_records) {
  DB_HOLD_OPEN(0)
  uint32_t id = allocate_id();
  set_entry(id, allocate(db_page_size, 0, after_records) | db_page_object | db_modified);
  return id;
}

void dbStore::free_page(uint32_t id) {
  DB_HOLD_OPEN()
  check_id(id);
  uint32_t position = page_position(id);
  if (entry(id) & db_modified) free(position, db_page_size);
  else clone_bitmap(position, db_page_size);
  free_id(id);
}

#undef DB_HOLD_OPEN

}  // namespace db
