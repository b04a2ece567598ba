// Garbage collection: objects of the committed state that the root does not reach are freed in
// the working state, so that the next commit makes their removal permanent. Marking works from a
// stack of ids (an object is marked by the quantum of its place), never by recursion: an object's packed values are scanned flat (arrays and
// maps are headers followed by their elements, so every reference is met in one pass at any
// depth), and index trees are walked from a stack of pages, each page once. Ids, positions, sizes
// and pages are checked as they are read; damage ends the collection with code 4.
#include <vector>

#include "db/btree.h"
#include "db/checksum.h"
#include "db/index_key.h"
#include "db/packed_value.h"
#include "db/store.h"

namespace db {

namespace {

constexpr uint32_t index_header_size = 28;

}  // namespace

struct dbStore::marking {
  std::vector<bool> black, pages;
  std::vector<uint32_t> grey;  // ids waiting to be scanned
};

uint32_t dbStore::committed_entry(uint32_t id) {
  if (id >= committed_index_used_) raise(db_bad_data, "Object id is out of the object index");
  uint32_t value;
  cache_.get(committed().index + id * 4, &value, 4);
  return value;
}

void dbStore::mark(marking& m, uint32_t id) {
  if (!id) return;
  uint32_t e = committed_entry(id);
  if (e == 0 || (e & db_free_entry)) raise(db_bad_data, "Reference to a free object id");
  if (e & db_page_object) return;  // pages are never swept
  uint32_t quantum = (e & ~db_flag_bits) / db_quantum;
  if (quantum >= m.black.size()) raise(db_bad_data, "Object position is out of the database");
  if (m.black[quantum]) return;
  m.black[quantum] = true;
  m.grey.push_back(id);
}

void dbStore::mark_tree(marking& m, uint32_t root, uint8_t type, uint32_t height) {
  std::vector<std::pair<uint32_t, uint32_t>> pages{{root, height}};
  while (!pages.empty()) {
    auto [id, level] = pages.back();
    pages.pop_back();
    uint32_t e = committed_entry(id);
    if ((e & (db_page_object | db_free_entry)) != db_page_object || level == 0) raise(db_bad_data, "B-tree page is corrupted");
    if (m.pages[id]) continue;
    m.pages[id] = true;
    uint32_t position = e & ~db_flag_bits;
    if (position % db_page_size || uint64_t(position) + db_page_size > committed().size)
      raise(db_bad_data, "Page object is out of the database");
    const uint8_t* p = cache_.find(position, false);
    btree_page view(p, type, level > 1);
    bool sound = is_key_type(type) && sound_page(*this, id, p, type, level > 1);
    std::vector<uint32_t> ids;
    if (sound)
      for (uint32_t i = 0; i < view.count() + (level > 1); ++i) ids.push_back(view.id(i));
    cache_.unpin(p);
    if (!sound) raise(db_bad_data, "B-tree page is corrupted");
    for (uint32_t child : ids) {
      if (level > 1) pages.push_back({child, level - 1});
      else mark(m, child);
    }
  }
}

void dbStore::scan_record(marking& m, uint32_t id) {
  uint32_t position = committed_entry(id) & ~db_flag_bits, size = record_size_at(position);
  std::vector<uint8_t> record(size);
  cache_.get(position, record.data(), size);
  check_record_sum(position, size, checked_ ? record_checksum(id, record.data(), size) : 0);
  uint32_t class_id = load32(record.data());
  if (class_id == db_class_record) return;
  if (class_id == db_index_header) {
    if (record.size() < index_header_size) raise(db_bad_data, "Index header is corrupted");
    uint32_t root = load32(record.data() + 8), height = load32(record.data() + 12), type = load32(record.data() + 16);
    if (height > db_max_height || type > 255) raise(db_bad_data, "Index header is corrupted");
    if (root) mark_tree(m, root, uint8_t(type), height);
    return;
  }
  if (class_id < db_first_object_id) raise(db_bad_data, "Bad object descriptor");
  mark(m, class_id);
  const uint8_t *at = record.data() + 8, *end = record.data() + record.size();
  dbValue v;
  while (at < end) {
    at = unpack_value(at, end, v);
    if (!at) raise(db_bad_data, "Packed value runs past its record");
    if (is_reference(v.type)) mark(m, v.number);
  }
}

bool dbStore::collect() {
  dbStoreGuard hold(*this);
  if (!opened_) {
    report(db_not_open, "Database not opened");
    return false;
  }
  try {
    marking m;
    m.black.assign(committed().size / db_quantum + 1, false);
    m.pages.assign(committed_index_used_, false);
    mark(m, committed().root_object);
    while (!m.grey.empty()) {
      uint32_t id = m.grey.back();
      m.grey.pop_back();
      scan_record(m, id);
    }
    gc_done_ = true;
    sweep(m);
  } catch (const dbException&) {
    failed_ = true;  // a sweep cut short is no state to commit
    return false;
  }
  return true;
}

void dbStore::sweep(const marking& m) {
  for (uint32_t id = db_first_object_id; id < committed_index_used_; ++id) {
    uint32_t e = committed_entry(id);
    if (e == 0 || (e & (db_page_object | db_free_entry))) continue;
    uint32_t position = e & ~db_flag_bits;
    if (position / db_quantum < m.black.size() && m.black[position / db_quantum]) continue;
    uint32_t size = record_extent_at(position), class_id;
    cache_.get(position, &class_id, 4);
    if (class_id == db_class_record) continue;
    if (class_id == db_index_header) {
      dbBtree(*this, id).drop();
    } else {
      free_id(id);
      clone_bitmap(position, size);
    }
  }
}

}  // namespace db
