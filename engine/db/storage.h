// The C-level storage interface: flat functions over a dbStore for the script storage module.
// Each takes the database's lock, catches dbException and answers a failure value (null, 0 or
// false); the error text has then gone to the database's error callback. Objects are written
// through a store buffer (descriptor and packed values gathered in memory, written in one step)
// and read through a load cursor (the packed values of the body decoded one by one).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

dbStoreBuffer* dbs_begin_store(dbStore* db, uint32_t id, const char* class_name);
// The field "." holding an array or map (type 8 or 9) of count entries.
void dbs_store_field(dbStoreBuffer* buffer, uint8_t type, uint32_t count);
// One packed value: value points to the 4-, 1- or 8-byte scalar or to length string or binary
// bytes; for arrays and maps length is the count.
void dbs_store_value(dbStoreBuffer* buffer, uint8_t type, const void* value, uint32_t length);
// Writes the object and frees the buffer; false when the write failed.
bool dbs_end_store(dbStoreBuffer* buffer);

dbLoadCursor* dbs_load(dbStore* db, uint32_t id);
// Decodes the next value and names its field; at the end of the body (or on damage) it
// releases the cursor and answers null.
const char* dbs_next_field(dbLoadCursor* cursor);
// Decodes the next packed value into the cursor; false at the end of the body or on damage.
bool dbs_next_value(dbLoadCursor* cursor);
void dbs_release_load(dbLoadCursor* cursor);

}  // namespace db
