// Opening and closing a database: validating the header (or taking its copy in page 1 when page 0
// fails its checks), creating a new file, recovering the working state after an unclean end, and
// the clean close. A read-only open of a file left dirty (its writer killed) reads the last
// commit, which no transaction ever writes over, and writes nothing. A file that is neither a
// database nor empty nor an interrupted creation is refused and left untouched.
#include <algorithm>
#include <cstdio>

#include "db/db_volume.h"
#include "db/store.h"

namespace db {

namespace {

constexpr uint32_t initial_index_size = 10240;
constexpr uint32_t max_index_size = 1u << 30;

// An index copy lies in the file, page-aligned and past the header pages.
bool index_fits(uint32_t index, uint32_t entries, uint32_t size, uint32_t first) {
  return index >= first && index % db_page_size == 0 && entries <= max_index_size &&
         uint64_t(index) + uint64_t(entries) * 4 <= size;
}

}  // namespace

dbStore::dbStore(bool read_write) : read_write_(read_write) { InitializeCriticalSection(&lock_); }

dbStore::~dbStore() {
  if (opened_) close();
  DeleteCriticalSection(&lock_);
}

void dbStore::report(int code, const char* message) {
  if (opened_ && (code == db_file_error || code == db_full)) failed_ = true;
  if (error_callback_) error_callback_(code, message);
  else fprintf(stderr, "Error %d: %s\n", code, message);
}

bool dbStore::open(const char* path) {
  // reads go through the operating system's cache; a commit is durable by its flushes
  int flags = db_file_read_ahead | (read_write_ ? 0 : db_file_read_only);
  if (path[0] == '@') {
    const char* message = nullptr;
    auto volume = open_volume(path, flags, message);
    if (!volume) {
      report(db_open_failed, message);
      return false;
    }
    return open(std::move(volume));
  }
  auto file = std::make_unique<dbFile>();
  if (file->open(path, flags) != 0) {
    report(db_open_failed, "Failed to create database file");
    return false;
  }
  return open(std::move(file));
}

bool dbStore::open(std::unique_ptr<dbFile> file) {
  EnterCriticalSection(&lock_);
  if (opened_) release();
  bool ok = open_file(std::move(file));
  LeaveCriticalSection(&lock_);
  return ok;
}

bool dbStore::open_file(std::unique_ptr<dbFile> file) {
  opened_ = modified_ = gc_done_ = failed_ = false;
  dirty_index_pages_.clear();
  max_hole_.assign(db_last_bitmap_page + 1, INT32_MAX);
  freed_bitmap_pages_.clear();
  changed_bitmap_pages_.clear();
  small_cursor_ = page_cursor_ = {db_first_bitmap_page, 0};
  small_end_ = small_freed_ = 0;
  taken_quanta_ = -1;
  reserved_.clear();
  file_ = std::move(file);
  const char* failure;
  try {
    failure = open_existing();
  } catch (const dbException& e) {
    release();
    report(db_open_failed, e.what());
    return false;
  }
  if (failure) {
    release();
    report(db_open_failed, failure);
    return false;
  }
  return true;
}

bool dbStore::valid_header(const dbFileHeader& h) const {
  bool initialized = h.initialized == db_initialized || (h.initialized == db_initialized_checked && header_copy_);
  if (!initialized || h.dirty > 1 || h.curr > 1) return false;
  uint32_t first = header_copy_ ? 2 * db_page_size : db_page_size;
  for (const dbRootRecord& r : h.root) {
    // the working root of a dirty file is rebuilt from the committed one
    if (&r != &h.root[h.curr] && h.dirty) continue;
    if (!index_fits(r.index, r.index_size, r.size, first) || !index_fits(r.shadow_index, r.shadow_index_size, r.size, first))
      return false;
    if (r.index_size < r.index_used || r.index_used <= db_last_bitmap_page) return false;
    if (r.bitmap_end <= db_first_bitmap_page || r.bitmap_end > db_last_bitmap_page + 1) return false;
    if (r.free_list >= r.index_used || r.root_object >= r.index_used || r.class_list >= r.index_used) return false;
    if (uint64_t(r.bitmap_end - db_first_bitmap_page) * db_bytes_per_bitmap_page < r.size) return false;
    if (r.index < uint64_t(r.shadow_index) + uint64_t(r.shadow_index_size) * 4 &&
        r.shadow_index < uint64_t(r.index) + uint64_t(r.index_size) * 4)
      return false;  // the two copies overlap
  }
  const dbRootRecord &c = h.root[h.curr], &w = h.root[1 - h.curr];
  return h.dirty || (w.index == c.shadow_index && w.shadow_index == c.index && w.index_size == c.shadow_index_size &&
                     w.shadow_index_size == c.index_size);
}

// Page 0 holding nothing: a new or empty file, or a creation that stopped before its header.
bool dbStore::blank_header_page() {
  for (uint8_t b : header_page_)
    if (b) return false;
  return true;
}

const char* dbStore::open_existing() {
  memset(header_page_, 0, sizeof header_page_);
  int result = file_->read(0, header_page_, db_page_size);
  if (result != 0 && result != -1) return "Failed to read file header";
  memcpy(&header_, header_page_, sizeof header_);
  if (header_.curr >= 2 && header_.checksum == 0) return "Database file was corrupted: invalid root index";
  header_copy_ = header_.checksum != 0;
  bool valid = (!header_copy_ || header_.checksum == header_checksum(header_)) && valid_header(header_);
  bool blank = blank_header_page();
  auto creating = [](const dbFileHeader& h) {
    return h.checksum && h.checksum == header_checksum(h) && h.initialized == 0;
  };
  bool interrupted_creation = creating(header_);
  bool from_copy = false;
  if (!valid && (header_copy_ || blank)) {
    // page 0 was damaged or lost while written: the copy in page 1 was made durable before it
    header_copy_ = true;
    dbFileHeader h{};
    int copy = file_->read(db_page_size, header_page_, db_page_size);
    if (copy != 0 && copy != -1) return "Failed to read file header";
    if (copy == 0) memcpy(&h, header_page_, sizeof h);
    if (h.checksum && h.checksum == header_checksum(h) && valid_header(h)) header_ = h, valid = from_copy = true;
    interrupted_creation |= creating(h);
  }
  if (!valid) {
    if (!read_write_) return "Can not open uninitialized file in read only mode";
    // a new file holds nothing past the header's copy; a longer one is of another kind
    bool empty = blank && !file_->holds(2 * db_page_size);
    if (!empty && !interrupted_creation) return "Not a database file";
    header_copy_ = true;
    return create();
  }
  if (committed().shadow_index_size != committed().index_size) return "Header of database file is corrupted";
  if (result == -1) return "Failed to read object index";
  checked_ = header_.initialized == db_initialized_checked;
  if (!cache_.open(file_.get(), committed().size)) return "Failed to allocate page pool";
  if (!file_->holds(written_end() - 1)) return "Header of database file is corrupted";
  if (header_.dirty) {
    // a reader takes the last commit as it stands; a writer builds its working root on it
    if (read_write_) recover();
    else working() = committed();
  }
  committed_index_used_ = index_used_ = working().index_used;
  dirty_index_pages_.assign(working().index_size / db_entries_per_page + 1, false);
  opened_ = true;  // the class records are read as objects of the open store
  load_class_records();
  // a commit writes the copy while page 0 stays as it is: page 0 must be whole again first
  if (from_copy && read_write_) {
    encode_header(header_);
    if (file_->write(0, header_page_, db_page_size) != 0 || file_->flush() != 0) return "Failed to write file header";
  }
  return nullptr;
}

// Where the bytes that every commit writes end: the entries of the committed object index and
// the bitmap pages (each extension writes them past what it adds). A file shorter than that lost
// its end; the tail of an index copy is never written, so the root's size is no such bound.
uint64_t dbStore::written_end() {
  const dbRootRecord& c = committed();
  uint64_t end = uint64_t(c.index) + uint64_t(c.index_used) * 4;
  for (uint32_t id = db_first_bitmap_page; id < c.bitmap_end; ++id) {
    uint32_t e;
    cache_.get(c.index + id * 4, &e, 4);
    end = std::max<uint64_t>(end, uint64_t(e & ~db_flag_bits) + db_page_size);
  }
  return end;
}

// The working root of an unclean end is the committed one with the index copies exchanged.
void dbStore::recover() {
  const dbRootRecord& c = committed();
  dbRootRecord& w = working();
  w = c;
  w.index = c.shadow_index;
  w.index_size = c.shadow_index_size;
  w.shadow_index = c.index;
  w.shadow_index_size = c.index_size;
  uint32_t bytes = uint32_t(std::min<uint64_t>(round_up(uint64_t(c.index_used) * 4, db_page_size), uint64_t(c.index_size) * 4));
  cache_.copy(w.index, c.index, bytes);
}

const char* dbStore::create() {
  const uint32_t c = initial_index_size;
  const uint32_t first = 2 * db_page_size;  // header, then its copy
  header_ = dbFileHeader{};
  checked_ = true;
  for (int r = 0; r < 2; ++r) {
    dbRootRecord& root = header_.root[r];
    root.index = first + uint32_t(r) * 4 * c;
    root.index_size = root.shadow_index_size = c;
    root.index_used = db_first_object_id;
  }
  header_.root[0].shadow_index = header_.root[1].index;
  header_.root[1].shadow_index = header_.root[0].index;

  const uint32_t b = (8 * c + 1048575) / 1044480;
  const uint32_t f = first + 8 * c;
  const uint32_t size = f + db_page_size * b;
  if (file_->set_size(0) != 0) return "Failed to write to the file";
  if (!cache_.open(file_.get(), 0)) return "Failed to allocate page pool";
  for (uint32_t i = 0; i < b; ++i) {
    uint8_t* page = cache_.find(f + i * db_page_size, true);
    uint32_t full = size / 256, from = i * db_page_size;
    memset(page, 0xFF, std::min<uint32_t>(db_page_size, full > from ? full - from : 0));
    cache_.unpin(page);
  }
  // The first entries of both index copies: id 0 and the free reserved ids, then the bitmap pages.
  std::vector<uint32_t> entries(db_first_object_id, db_free_entry);
  entries[1] = entries[2] = 0;
  for (uint32_t i = 0; i < b; ++i) entries[db_first_bitmap_page + i] = (f + i * db_page_size) | db_page_object;
  for (const dbRootRecord& root : header_.root) cache_.put(root.index, entries.data(), uint32_t(entries.size() * 4));
  for (dbRootRecord& root : header_.root) {
    root.bitmap_end = db_first_bitmap_page + b;
    root.size = size;
  }
  header_.dirty = 1;
  try {
    write_header("Failed to write to the file");
    cache_.flush();
    header_.initialized = db_initialized_checked;
    write_header("Failed to complete file initialization");
    if (file_->flush() != 0) return "Failed to complete file initialization";
  } catch (const dbException&) {
    return "Failed to write to the file";
  }
  committed_index_used_ = index_used_ = db_first_object_id;
  dirty_index_pages_.assign(c / db_entries_per_page + 1, false);
  opened_ = true;
  return nullptr;
}

// A header into the page buffer, with its checksum when the file keeps a copy.
void dbStore::encode_header(const dbFileHeader& h) {
  memset(header_page_, 0, sizeof header_page_);
  memcpy(header_page_, &h, sizeof h);
  uint32_t checksum = header_copy_ ? header_checksum(h) : 0;
  memcpy(header_page_ + db_header_bytes, &checksum, 4);
}

// The header: the copy in page 1 made durable first, then page 0, so that one of the two is
// always whole.
void dbStore::write_header(const char* failure) {
  encode_header(header_);
  if (header_copy_) {
    if (file_->write(db_page_size, header_page_, db_page_size) != 0 || file_->flush() != 0)
      raise(db_file_error, failure);
  }
  if (file_->write(0, header_page_, db_page_size) != 0) raise(db_file_error, failure);
}

bool dbStore::close() {
  EnterCriticalSection(&lock_);
  if (!opened_) {
    report(db_not_open, "Database not opened");
    LeaveCriticalSection(&lock_);
    return false;
  }
  bool ok = !failed_;
  try {
    if (ok && modified_) commit_transaction();
    if (ok && header_.dirty && read_write_) {
      write_header("Failed to write header to the disk");
      cache_.flush();
      header_.dirty = 0;
      write_header("Failed to write header to the disk");
      if (file_->flush() != 0) raise(db_file_error, "Failed to write header to the disk");
    }
  } catch (const dbException&) {
    ok = false;
  }
  release();
  LeaveCriticalSection(&lock_);
  return ok;
}

void dbStore::release() {
  classes_by_id_.destroy();
  classes_by_descriptor_.destroy();
  classes_.clear();
  opened_ = false;
  cache_.close();
  file_.reset();
}

}  // namespace db
