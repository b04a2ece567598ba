// dbStore: one open database. It owns the file (or volume) and the page cache, works on the
// working root of the header while the other root stays the committed state, hands out ids and
// file space, and commits by switching roots. Every public operation holds the store's lock.
//
// Operations that change the database or read it throw dbException for file errors (code 3),
// damaged data (code 4) and a full database (code 5); each is reported to the error callback
// first. After such an error inside a transaction the store refuses further changes and close
// does not commit: the file keeps its last commit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/db_file.h"
#include "db/db_format.h"
#include "db/hash_map.h"
#include "db/page_cache.h"
#include "windows.h"

namespace db {

class dbStore : public dbErrorSink {
 public:
  using error_callback = std::function<void(int code, const char* message)>;

  explicit dbStore(bool read_write);
  ~dbStore() override;
  dbStore(const dbStore&) = delete;
  dbStore& operator=(const dbStore&) = delete;

  void set_error_callback(error_callback callback) { error_callback_ = std::move(callback); }
  void report(int code, const char* message) override;

  // A path starting with "@" names a volume configuration file.
  bool open(const char* path);
  // Opens a file the caller has made (a volume, or a file layer of the tests).
  bool open(std::unique_ptr<dbFile> file);
  // True when the transaction is durable (or there was nothing to commit).
  bool commit();
  // False when the database was not open, or its last commit or clean-close write failed.
  bool close();

  bool is_open() const { return opened_; }
  bool is_modified() const { return modified_; }

  // Objects: ids, their records (class id, size, body) and the root.
  uint32_t allocate_id();
  void free_id(uint32_t id);
  uint32_t allocate_object(const std::vector<uint8_t>& record);
  // Places the record of id: new ids get space, ids written in this transaction keep their place
  // while the size fits the same quanta, committed versions are left for the commit to free.
  void store_object(uint32_t id, std::span<const uint8_t> record);
  std::vector<uint8_t> load_object(uint32_t id);
  // Copies up to capacity bytes of the record of id; its whole size (0 when the store is not open).
  uint32_t read_object(uint32_t id, void* buffer, uint32_t capacity);
  // Frees a record and its id: space taken in this transaction at once, a committed version
  // by the next commit.
  void free_object(uint32_t id);
  void set_root(uint32_t id);
  uint32_t root_object();

  // Garbage collection: frees, in the working state, the objects and indexes of the committed
  // state that its root does not reach (collector.cpp). False after an error.
  bool collect();
  bool collected() const { return gc_done_; }

  // Page objects: pinned pages of the working state, the one for update moved on its first
  // change in the transaction; the caller unpins them through the cache.
  // after_records: a page that takes no more changes (the full page that an ascending split
  // leaves behind) goes beside the records being written, so that a scan over them reads it in
  // the same stream; any other page takes a hole that old versions left.
  uint32_t allocate_page(bool after_records = false);
  void free_page(uint32_t id);
  uint8_t* get_page(uint32_t id);
  uint8_t* get_page_for_update(uint32_t id);
  // Checksummed files: whether a B-tree page read from the file is the one written as id (once
  // per read from the file: the cache remembers the id it was checked as), and the sum written
  // into a page after each change.
  bool page_sum_holds(uint32_t id, const uint8_t* page);
  void seal_page(uint32_t id, uint8_t* page);
  bool checked() const { return checked_; }
  // The bytes a record of this size takes in the file: a checksum follows it in checked files.
  uint32_t record_extent(uint32_t size) const { return checked_ ? size + 4 : size; }
  // The position of page object id; false without a report when id names none.
  bool page_at(uint32_t id, uint32_t& position);
  // Counts the changes of index entries: while it stays the same, ids keep their positions.
  uint64_t entry_changes() const { return entry_changes_; }

  // The space allocator (space_allocator.cpp).
  uint32_t allocate(uint32_t size, uint32_t id = 0, bool after_records = false);
  void free(uint32_t position, uint32_t size);
  void clone_bitmap(uint32_t position, uint32_t size);

  // What tests and integrity walks read: the header and the working index.
  const dbFileHeader& header() const { return header_; }
  uint32_t entry(uint32_t id);
  uint32_t index_used() const { return index_used_; }
  dbPageCache& cache() { return cache_; }
  // Bitmap pages the allocator's searches have read, since the store was made.
  uint64_t bitmap_pages_scanned() const { return bitmap_pages_scanned_; }

  // Class records in memory: a copy of the record, and its names pointing into the copy.
  struct class_record {
    uint32_t id;
    std::vector<uint8_t> record;
    std::string_view name;
    std::vector<std::string_view> fields;
    uint32_t descriptor_length;
  };
  // The class record of a descriptor (class name and field names, each zero-terminated), made
  // and put at the head of the class list when there is none yet.
  const class_record& class_of(const uint8_t* descriptor, uint32_t length);
  // The class record of an id, or null.
  const class_record* class_by_id(uint32_t id) const;
  size_t class_count() const { return classes_.size(); }

 private:
  friend class dbStoreGuard;
  struct cursor {
    uint32_t page, byte;
  };
  struct hole_search {
    uint32_t need;
    bool page_request;
    uint32_t run = 0;
    uint32_t found = UINT32_MAX;  // quantum
  };

  dbRootRecord& working() { return header_.root[1 - header_.curr]; }
  dbRootRecord& committed() { return header_.root[header_.curr]; }

  // store_open.cpp
  bool open_file(std::unique_ptr<dbFile> file);
  const char* open_existing();
  const char* create();
  void recover();
  bool valid_header(const dbFileHeader& h) const;
  bool blank_header_page();
  uint64_t written_end();
  void encode_header(const dbFileHeader& h);
  void write_header(const char* failure);
  void load_class_records();
  const class_record& add_class(uint32_t id, std::vector<uint8_t> record);
  void release();

  // object_index.cpp
  void begin_change();
  void check_id(uint32_t id);
  void set_entry(uint32_t id, uint32_t value);
  void mark_index_page(uint32_t id) { dirty_index_pages_[id / db_entries_per_page] = true; }
  void check_record_position(uint32_t position);
  void check_record_size(uint32_t position, uint32_t size);
  uint32_t record_size_at(uint32_t position);
  uint32_t record_extent_at(uint32_t position) { return record_extent(record_size_at(position)); }
  const uint8_t* record_page(uint32_t position, uint32_t& size);
  // Raises code 4 when the checksum after a record of size at position is not sum.
  void check_record_sum(uint32_t position, uint32_t size, uint32_t sum);
  uint32_t object_position(uint32_t id);
  uint32_t page_position(uint32_t id);
  void extend_size(uint64_t end);
  void grow_index();

  // space_allocator.cpp
  struct bitmap_view;
  const uint8_t* committed_bitmap(uint32_t page_id, const uint8_t* page);
  bool scan_page(uint32_t page, uint32_t byte, hole_search& s, bool& dropped);
  bool scan(cursor from, uint32_t last_page, hole_search& s);
  bool find_hole(hole_search& s, uint32_t& end_run, bool wrap);
  bool free_at(uint64_t quantum, uint32_t count);
  bool place_small_directly(hole_search& s);
  bool place_page_by_records(hole_search& s);
  bool place_in_changed_region(hole_search& s);
  static bool is_bitmap_page(uint32_t id) { return id >= db_first_bitmap_page && id <= db_last_bitmap_page; }
  bool mostly_free();
  uint32_t extend_bitmap(uint32_t size, uint32_t id, uint32_t run, hole_search& s);
  void mark_quanta(uint64_t quantum, uint64_t count, bool set);
  bool reserved_overlaps(uint64_t quantum, uint32_t need) const;
  void place(uint32_t id, uint32_t position, uint32_t size);

  // collector.cpp
  struct marking;
  uint32_t committed_entry(uint32_t id);
  void mark(marking& m, uint32_t id);
  void mark_tree(marking& m, uint32_t root, uint8_t type, uint32_t height);
  void scan_record(marking& m, uint32_t id);
  void sweep(const marking& m);

  // store_commit.cpp
  void commit_transaction();
  void free_old_versions(uint32_t below);
  void clear_modified_flags(uint32_t a, uint32_t b);
  void prepare_next_working(bool index_moved, uint32_t a, uint32_t b);

  bool read_write_;
  CRITICAL_SECTION lock_;
  error_callback error_callback_;
  std::unique_ptr<dbFile> file_;
  dbPageCache cache_{*this};
  alignas(4096) uint8_t header_page_[4096];
  dbFileHeader header_{};
  bool header_copy_ = true;  // the file keeps a copy of the header in page 1
  bool checked_ = true;      // its records and B-tree pages carry checksums
  bool opened_ = false, modified_ = false, gc_done_ = false;
  bool failed_ = false;  // an error abandoned part of the transaction
  uint32_t committed_index_used_ = 0, index_used_ = 0;
  uint64_t entry_changes_ = 0;
  std::vector<bool> dirty_index_pages_;
  cursor small_cursor_{db_first_bitmap_page, 0}, page_cursor_{db_first_bitmap_page, 0};
  uint64_t small_end_ = 0;    // the quantum after the last small request placed
  uint64_t small_freed_ = 0;  // the first quantum of the small space freed last
  int64_t taken_quanta_ = -1;  // set bits of the working bitmap, counted when first needed
  std::vector<uint32_t> max_hole_;
  uint64_t bitmap_pages_scanned_ = 0;
  std::vector<uint32_t> freed_bitmap_pages_;  // bitmap pages that quanta were freed in since the last commit
  std::vector<uint32_t> changed_bitmap_pages_;  // bitmap pages moved since the last commit, but those found full
  std::vector<std::pair<uint32_t, uint32_t>> reserved_;
  uint32_t extension_quantum_ = 524288;
  std::vector<std::unique_ptr<class_record>> classes_;
  dbHashMap classes_by_id_, classes_by_descriptor_;
};

// Holds a store's lock for the length of one operation.
class dbStoreGuard {
 public:
  explicit dbStoreGuard(dbStore& store) : lock_(store.lock_) { EnterCriticalSection(&lock_); }
  ~dbStoreGuard() { LeaveCriticalSection(&lock_); }
  dbStoreGuard(const dbStoreGuard&) = delete;
  dbStoreGuard& operator=(const dbStoreGuard&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

}  // namespace db
