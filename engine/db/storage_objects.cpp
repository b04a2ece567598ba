// The C-level interface for the database itself and its objects: open, close, commit, the
// root, ids, store buffers and load cursors.
#include <cstdio>
#include <cstring>

#include "db/storage.h"
#include "db/storage_lock.h"

namespace db {

dbStore* dbs_open(const char* path, bool read_write, dbs_error_callback on_error) {
  auto* db = new dbStore(read_write);
  // Set before open runs, so that errors met while opening reach the callback too.
  if (on_error) db->set_error_callback(std::move(on_error));
  else db->set_error_callback([](int code, const char* message) { fprintf(stderr, "Storage error: %d - '%s'\n", code, message); });
  if (db->open(path)) return db;
  delete db;
  return nullptr;
}

bool dbs_close(dbStore* db) {
  if (!db) return false;
  // The pointer is dead after this call even when the result is false. Store buffers and load
  // cursors keep it, so finish with them first.
  bool ok = db->close();
  delete db;
  return ok;
}

bool dbs_commit(dbStore* db) { return db && db->commit(); }

void dbs_set_root(dbStore* db, uint32_t id) {
  under_lock(db, false, [&] {
    db->set_root(id);
    return true;
  });
}

uint32_t dbs_root(dbStore* db) { return under_lock(db, 0u, [&] { return db->root_object(); }); }

uint32_t dbs_allocate_id(dbStore* db) { return under_lock(db, 0u, [&] { return db->allocate_id(); }); }

bool dbs_collect(dbStore* db) {
  return under_lock(db, false, [&] { return db->collected() || db->collect(); });
}

dbStoreBuffer* dbs_begin_store(dbStore* db, uint32_t id, const char* class_name) {
  // The 8 zero bytes hold the place of the record header; dbs_end_store puts the class id into the
  // first 4. The database is not touched here, so a null or closed one shows only there.
  auto* buffer = new dbStoreBuffer{db, id, {}, std::vector<uint8_t>(8)};
  buffer->descriptor.reserve(256);
  buffer->record.reserve(128);
  buffer->descriptor.insert(buffer->descriptor.end(), class_name, class_name + strlen(class_name) + 1);
  return buffer;
}

void dbs_store_field(dbStoreBuffer* buffer, uint8_t type, uint32_t count) {
  buffer->descriptor.insert(buffer->descriptor.end(), {'.', 0});
  // Just the count is packed; the entries follow through dbs_store_value, which adds no name to
  // the descriptor.
  pack_value(buffer->record, type, nullptr, count);
}

void dbs_store_value(dbStoreBuffer* buffer, uint8_t type, const void* value, uint32_t length) {
  pack_value(buffer->record, type, value, length);
}

bool dbs_end_store(dbStoreBuffer* buffer) {
  dbStore* db = buffer->db;
  bool ok = under_lock(db, false, [&] {
    // Looked up only now because the descriptor must be complete: its names together identify the
    // class. The id has to be in the record before store_object takes it.
    const auto& cls = db->class_of(buffer->descriptor.data(), uint32_t(buffer->descriptor.size()));
    store32(buffer->record.data(), cls.id);
    db->store_object(buffer->id, buffer->record);
    return true;
  });
  // Outside the operation, so the buffer is freed on failure too and must not be used again.
  delete buffer;
  return ok;
}

dbLoadCursor* dbs_load(dbStore* db, uint32_t id) {
  return under_lock(db, static_cast<dbLoadCursor*>(nullptr), [&]() -> dbLoadCursor* {
    std::vector<uint8_t> record = db->load_object(id);
    const dbStore::class_record* cls = db->class_by_id(load32(record.data()));
    if (!cls) {
      db->report(db_bad_data, "Bad object descriptor");
      return nullptr;
    }
    // Read before the move below, which leaves record empty.
    uint32_t end = uint32_t(record.size());
    return new dbLoadCursor{db, std::move(record), 8, end, cls, -1, {}};
  });
}

bool dbs_next_value(dbLoadCursor* cursor) {
  if (cursor->position >= cursor->end) return false;
  const uint8_t* start = cursor->record.data();
  const uint8_t* next = unpack_value(start + cursor->position, start + cursor->end, cursor->value);
  if (!next) {
    cursor->db->report(db_bad_data, "Packed value runs past its record");
    // Moving to the end makes later calls answer false without reporting the same damage again.
    cursor->position = cursor->end;
    return false;
  }
  cursor->position = uint32_t(next - start);
  return true;
}

// The end gives the record back at once; the cursor stays its owner's to release, so that ending
// and releasing are safe in either order, and asking again after the end answers null again.
const char* dbs_next_field(dbLoadCursor* cursor) {
  size_t fields = cursor->cls->fields.size();
  // With 2 fields, field runs from -1 to 2: two calls give names 0 and 1, the third ends the
  // cursor, and from then on 3 > 2 answers null here.
  if (size_t(cursor->field + 1) > fields) return nullptr;
  ++cursor->field;
  bool named = size_t(cursor->field) < fields;
  // For an array or map this decodes the count; the caller must read the entries with
  // dbs_next_value before asking for the next field, or the first entry would be taken as that
  // field's value.
  if (!named || !dbs_next_value(cursor)) {
    // Bytes left after the last named field mean that the body does not fit its class; this must
    // be tested before position and end are reset.
    if (!named && cursor->position < cursor->end) cursor->db->report(db_bad_data, "Bad object descriptor");
    cursor->field = int(fields);
    cursor->position = cursor->end = 0;
    std::vector<uint8_t>().swap(cursor->record);
    return nullptr;
  }
  return cursor->cls->fields[cursor->field].data();
}

void dbs_release_load(dbLoadCursor* cursor) { delete cursor; }

}  // namespace db
