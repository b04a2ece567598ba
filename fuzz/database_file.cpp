// Damaged database files: a valid file with the input's patches applied (three bytes of offset,
// taken modulo the file's size, one byte of value, each), opened read-only and read-write
// through the C-level interface, walked from the root, every index iterated, collected, changed
// and committed. Errors are reports of codes 1 to 5; a file refused at open is never written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/index_key.h"
#include "db/storage.h"

namespace {

class memory_file : public db::dbFile {
 public:
  explicit memory_file(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int write(uint64_t position, const void* buffer, uint32_t length) override {
    if (bytes_.size() < position + length) bytes_.resize(position + length);
    memcpy(bytes_.data() + position, buffer, length);
    return 0;
  }
  int read(uint64_t position, void* buffer, uint32_t length) override {
    size_t have = position < bytes_.size() ? std::min<size_t>(length, bytes_.size() - position) : 0;
    if (have) memcpy(buffer, bytes_.data() + position, have);
    return have == length ? 0 : -1;
  }
  int flush() override { return 0; }
  int close() override { return 0; }
  int set_size(uint32_t size) override {
    bytes_.resize(size);
    return 0;
  }
  bool holds(uint64_t position) override { return position < bytes_.size(); }

 private:
  std::vector<uint8_t>& bytes_;
};

// An object of one field: a map from "k" to each id, the index references first.
void store_refs(db::dbStore& store, uint32_t id, const std::vector<std::pair<uint8_t, uint32_t>>& refs) {
  db::dbStoreBuffer* b = db::dbs_begin_store(&store, id, "Object");
  db::dbs_store_field(b, db::db_map, uint32_t(refs.size()));
  for (auto [type, ref] : refs) {
    db::dbs_store_value(b, db::db_string, "k", 1);
    db::dbs_store_value(b, type, &ref, 0);
  }
  db::dbs_end_store(b);
}

// A key of a type for entry i: ids, booleans, numbers, dates, strings and binaries.
std::string key_for(uint8_t type, uint32_t i) {
  if (type == db::db_string || type == db::db_binary) return std::string(i % 9 == 0 ? 700 : 12, char('a' + i % 26)) + std::to_string(i);
  uint64_t v = uint64_t(i) * 2654435761u;
  return std::string(reinterpret_cast<const char*>(&v), db::key_size(type));
}

const uint8_t key_types[] = {db::db_object_ref, db::db_boolean, db::db_int32, db::db_date,
                             db::db_double,     db::db_string,  db::db_int64, db::db_binary};

// A small database: objects across pages, an index of every key type (those of 4-byte keys and
// of strings with two levels of pages, fixed and variable layouts both), the root listing them
// all. Kept small: every input opens, walks and collects all of it.
const std::vector<uint8_t>& valid_file() {
  static std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b;
    db::dbStore store(true);
    store.set_error_callback([](int, const char*) {});
    store.open(std::make_unique<memory_file>(b));
    std::vector<std::pair<uint8_t, uint32_t>> refs;
    std::vector<uint32_t> objects;
    for (int i = 0; i < 6; ++i) {
      objects.push_back(db::dbs_allocate_id(&store));
      store_refs(store, objects.back(), {{db::db_int32, uint32_t(i)}});
    }
    for (uint8_t type : key_types) {
      uint32_t index = db::dbs_create_index(&store, type, type != db::db_boolean);
      uint32_t entries = type == db::db_int32 || type == db::db_string ? 600 : 100;
      for (uint32_t i = 0; i < entries; ++i) {
        std::string key = key_for(type, i);
        db::dbs_insert(&store, index, key.data(), type, uint32_t(key.size()), objects[i % objects.size()], false);
      }
      refs.push_back({db::db_index_ref, index});
    }
    for (uint32_t id : objects) refs.push_back({db::db_object_ref, id});
    uint32_t root = db::dbs_allocate_id(&store);
    store_refs(store, root, refs);
    db::dbs_set_root(&store, root);
    store.commit();
    store_refs(store, objects[1], {{db::db_array_ref, objects[2]}});
    store.close();
    return b;
  }();
  return bytes;
}

void read_object(db::dbStore& store, uint32_t id, std::vector<std::pair<uint8_t, uint32_t>>& refs) {
  db::dbLoadCursor* c = db::dbs_load(&store, id);
  if (!c) return;
  if (db::dbs_next_field(c)) {
    do {
      if (db::is_reference(c->value.type) && refs.size() < 64) refs.push_back({c->value.type, c->value.number});
    } while (db::dbs_next_value(c));
  }
  db::dbs_release_load(c);
}

// A key looked up, and a range walked both ways: a few steps reach every kind of page while an
// input stays cheap (the whole of each index walked twice per input made a second of work).
void walk_index(db::dbStore& store, uint32_t index) {
  constexpr uint32_t steps = 40;
  uint8_t type = db::dbs_index_type(&store, index);
  std::string low = key_for(type, 7), high = key_for(type, 300);
  uint32_t* ids;
  db::dbs_find(&store, index, type, low.data(), uint32_t(low.size()), &ids);
  db::dbs_free_results(ids);
  for (bool ascending : {true, false}) {
    db::dbIndexCursor* c = db::dbs_open_cursor(&store, index, type, low.data(), uint32_t(low.size()), true, high.data(),
                                              uint32_t(high.size()), ascending, ascending);
    for (uint32_t i = 0; c && i < steps && db::dbs_cursor_next(c); ++i) {
    }
    db::dbs_close_cursor(c);
  }
}

// The root, what it reaches and every index it names.
void walk(db::dbStore& store) {
  std::vector<std::pair<uint8_t, uint32_t>> refs;
  if (uint32_t root = db::dbs_root(&store)) read_object(store, root, refs);
  for (size_t i = 0; i < refs.size(); ++i) {
    auto [type, id] = refs[i];
    if (type == db::db_index_ref) walk_index(store, id);
    else read_object(store, id, refs);
  }
}

// Changes of every kind: objects, the root, and an entry in each index.
void change(db::dbStore& store) {
  db::dbs_collect(&store);
  std::vector<std::pair<uint8_t, uint32_t>> refs;
  if (uint32_t root = db::dbs_root(&store)) read_object(store, root, refs);
  for (auto [type, id] : refs) {
    if (type != db::db_index_ref) continue;
    uint8_t key_type = db::dbs_index_type(&store, id);
    std::string key = key_for(key_type, 1000), gone = key_for(key_type, 3);
    db::dbs_insert(&store, id, key.data(), key_type, uint32_t(key.size()), 4099, false);
    db::dbs_remove(&store, id, gone.data(), key_type, uint32_t(gone.size()), 0);
  }
  uint32_t root = db::dbs_allocate_id(&store);
  if (root) {
    store_refs(store, root, refs);
    db::dbs_set_root(&store, root);
  }
  store.commit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes = valid_file();
  for (size_t at = 0; at + 4 <= size; at += 4) {
    // every patch lands in the file (a 24-bit offset alone mostly missed it)
    uint32_t offset = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    bytes[offset % bytes.size()] = data[at + 3];
  }
  for (bool read_write : {false, true}) {
    std::vector<uint8_t> before = bytes;
    auto file = std::make_unique<memory_file>(bytes);
    db::dbStore store(read_write);
    store.set_error_callback([](int code, const char*) {
      if (code < 1 || code > 5) abort();
    });
    if (!store.open(std::move(file))) {
      if (bytes != before) abort();  // refused, and written
      continue;
    }
    walk(store);
    if (read_write) change(store);
    store.close();
  }
  return 0;
}
