// The C-level interface to indexes: keys are checked against the index's key type and the
// length limit (reported, code 4) before the tree is touched.
#include <cstdlib>

#include "db/index_key.h"
#include "db/storage.h"
#include "db/storage_lock.h"

namespace db {

namespace {

// The key of a call, or false after reporting why it cannot be one for this index.
bool key_for(dbStore& db, const dbBtree& tree, uint8_t type, const void* key, uint32_t length, dbKey& out) {
  if (type != tree.type()) {
    db.report(db_bad_data, "Type of the key doesn't match index type");
    return false;
  }
  // A nonzero size marks a scalar type: length is then ignored, so a 4-byte key passed with length
  // 0 still becomes 4 bytes. With size 0 the caller's length counts: 2040 passes, 2041 is refused.
  uint32_t k = key_size(type);
  if (!k && length > db_max_key_length) {
    db.report(db_bad_data, "Size of string key is too large");
    return false;
  }
  // The key points at the caller's bytes, so they must stay in place for the whole call.
  out = {static_cast<const uint8_t*>(key), k ? k : length};
  return true;
}

}  // namespace

uint32_t dbs_create_index(dbStore* db, uint8_t type, bool unique) {
  return under_lock(db, 0u, [&]() -> uint32_t {
    if (!is_key_type(type)) {
      db->report(db_bad_data, "Type of the key doesn't match index type");
      return 0;
    }
    return dbBtree::create(*db, type, unique);
  });
}

bool dbs_insert(dbStore* db, uint32_t index, const void* key, uint8_t type, uint32_t length, uint32_t object, bool replace) {
  return under_lock(db, false, [&] {
    // Made inside the operation, so that a dbException from the tree also ends as false; a refused
    // key stops the && before insert runs.
    dbBtree tree(*db, index);
    dbKey k;
    return key_for(*db, tree, type, key, length, k) && tree.insert(k, object, replace);
  });
}

bool dbs_remove(dbStore* db, uint32_t index, const void* key, uint8_t type, uint32_t length, uint32_t object) {
  return under_lock(db, false, [&] {
    dbBtree tree(*db, index);
    // Entries of a non-unique index can share a key, so the key alone would not say which one to
    // take out.
    if (!tree.unique() && !object) {
      db->report(db_bad_data, "Associated object should be specified to perform remove from non-unique index");
      return false;
    }
    dbKey k;
    return key_for(*db, tree, type, key, length, k) && tree.remove(k, object);
  });
}

uint32_t dbs_find(dbStore* db, uint32_t index, uint8_t type, const void* key, uint32_t length, uint32_t** results) {
  *results = nullptr;
  std::vector<uint32_t> ids;
  bool found = under_lock(db, false, [&] {
    dbBtree tree(*db, index);
    dbKey k{};
    if (key && !key_for(*db, tree, type, key, length, k)) return false;
    // The same key as both inclusive bounds leaves just its own entries; with a null key both
    // bounds are absent and the walk covers the whole index. The tree's own type is passed because
    // the caller's is not checked when key is null.
    dbIndexCursor cursor(*db, tree, tree.type(), key ? &k : nullptr, true, key ? &k : nullptr, true, true);
    while (uint32_t id = cursor.next()) ids.push_back(id);
    return true;
  });
  // the entries before a damaged page are no answer
  if (!found || ids.empty()) return 0;
  *results = static_cast<uint32_t*>(malloc(ids.size() * sizeof(uint32_t)));
  if (!*results) return 0;
  std::copy(ids.begin(), ids.end(), *results);
  return uint32_t(ids.size());
}

void dbs_free_results(uint32_t* results) { free(results); }

void dbs_clear_index(dbStore* db, uint32_t index) {
  // A failure here reaches the caller through the error callback alone, as the result is dropped.
  under_lock(db, false, [&] {
    dbBtree(*db, index).clear();
    return true;
  });
}

bool dbs_is_unique(dbStore* db, uint32_t index) {
  return under_lock(db, false, [&] { return dbBtree(*db, index).unique(); });
}

uint8_t dbs_index_type(dbStore* db, uint32_t index) {
  return under_lock(db, uint8_t(0), [&] { return dbBtree(*db, index).type(); });
}

dbIndexCursor* dbs_open_cursor(dbStore* db, uint32_t index, uint8_t type, const void* low, uint32_t low_length,
                               bool low_inclusive, const void* high, uint32_t high_length, bool high_inclusive,
                               bool ascending) {
  return under_lock(db, static_cast<dbIndexCursor*>(nullptr), [&]() -> dbIndexCursor* {
    uint32_t k = key_size(type);
    // Scalar bounds take their size from the type, as in key_for. An absent bound goes on as a
    // null pointer, so the length given with it has no effect.
    dbKey l{static_cast<const uint8_t*>(low), k ? k : low_length}, h{static_cast<const uint8_t*>(high), k ? k : high_length};
    return new dbIndexCursor(*db, index, type, low ? &l : nullptr, low_inclusive, high ? &h : nullptr, high_inclusive, ascending);
  });
}

uint32_t dbs_cursor_next(dbIndexCursor* cursor) {
  // Tested before under_lock, whose first argument already reads the cursor. A failure also
  // answers 0, so the result alone does not tell it from the end.
  if (!cursor) return 0;
  return under_lock(&cursor->store(), 0u, [&] { return cursor->next(); });
}

void dbs_close_cursor(dbIndexCursor* cursor) { delete cursor; }

}  // namespace db
