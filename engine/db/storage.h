// The C-level storage interface: flat functions over a dbStore for the script storage module.
// Each takes the database's lock, catches dbException and answers a failure value (null, 0 or
// false); the error text has then gone to the database's error callback. Objects are written
// through a store buffer (descriptor and packed values gathered in memory, written in one step)
// and read through a load cursor (the packed values of the body decoded one by one).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "db/index_cursor.h"
#include "db/packed_value.h"
#include "db/store.h"

namespace db {

struct dbStoreBuffer {
  dbStore* db;
  uint32_t id;
  std::vector<uint8_t> descriptor;  // class name and field names, each zero-terminated
  std::vector<uint8_t> record;      // 8 bytes of record header, then the packed values
};

struct dbLoadCursor {
  dbStore* db;
  std::vector<uint8_t> record;
  uint32_t position, end;  // in the record: the body runs from 8 to its size
  const dbStore::class_record* cls;
  int field = -1;
  dbValue value;  // the last decoded value
};

using dbs_error_callback = std::function<void(int code, const char* message)>;

// Without a callback, errors go to the standard error stream as "Storage error: %d - '%s'".
dbStore* dbs_open(const char* path, bool read_write, dbs_error_callback on_error = {});
// Closes and destroys the database; true when its last commit and clean close worked.
bool dbs_close(dbStore* db);
// True when the transaction is durable (or there was nothing to commit).
bool dbs_commit(dbStore* db);
void dbs_set_root(dbStore* db, uint32_t id);
// The working root's root object, 0 when none.
uint32_t dbs_root(dbStore* db);
uint32_t dbs_allocate_id(dbStore* db);
// Garbage collection, once a transaction: frees what the committed root does not reach; false
// when it failed (the database should then be closed without a commit).
bool dbs_collect(dbStore* db);

dbStoreBuffer* dbs_begin_store(dbStore* db, uint32_t id, const char* class_name);
// The field "." holding an array or map (type 8 or 9) of count entries.
void dbs_store_field(dbStoreBuffer* buffer, uint8_t type, uint32_t count);
// One packed value: value points to the 4-, 1- or 8-byte scalar or to length string or binary
// bytes; for arrays and maps length is the count.
void dbs_store_value(dbStoreBuffer* buffer, uint8_t type, const void* value, uint32_t length);
// Writes the object and frees the buffer; false when the write failed.
bool dbs_end_store(dbStoreBuffer* buffer);

dbLoadCursor* dbs_load(dbStore* db, uint32_t id);
// Decodes the next value and names its field; at the end of the body (or on damage) it ends
// the cursor (its record let go, every later read answering null or false) and answers null.
const char* dbs_next_field(dbLoadCursor* cursor);
// Decodes the next packed value into the cursor; false at the end of the body or on damage.
bool dbs_next_value(dbLoadCursor* cursor);
// Every cursor that dbs_load gave is released here once, ended or not.
void dbs_release_load(dbLoadCursor* cursor);

// Indexes. A key is the 4-, 1- or 8-byte scalar of its type, or length string or binary bytes
// (at most 2040); its type must be the index's key type.
uint32_t dbs_create_index(dbStore* db, uint8_t type, bool unique);
bool dbs_insert(dbStore* db, uint32_t index, const void* key, uint8_t type, uint32_t length, uint32_t object, bool replace);
// object may be 0 only in a unique index.
bool dbs_remove(dbStore* db, uint32_t index, const void* key, uint8_t type, uint32_t length, uint32_t object);
// The ids of the entries of a key (a null key: all entries), in key order, in an array that the
// caller frees with dbs_free_results; their count.
uint32_t dbs_find(dbStore* db, uint32_t index, uint8_t type, const void* key, uint32_t length, uint32_t** results);
void dbs_free_results(uint32_t* results);
void dbs_clear_index(dbStore* db, uint32_t index);
bool dbs_is_unique(dbStore* db, uint32_t index);
// The key type code, 0 on failure.
uint8_t dbs_index_type(dbStore* db, uint32_t index);
// A null bound is absent. Null when the index is none or a present bound's type is not its key type.
dbIndexCursor* dbs_open_cursor(dbStore* db, uint32_t index, uint8_t type, const void* low, uint32_t low_length,
                               bool low_inclusive, const void* high, uint32_t high_length, bool high_inclusive,
                               bool ascending);
// The next object id, 0 at the end.
uint32_t dbs_cursor_next(dbIndexCursor* cursor);
void dbs_close_cursor(dbIndexCursor* cursor);

}  // namespace db
