/*
 * Drives the dbs_ object interface over a real file in a temporary folder: bodies are built in a
 * store buffer under an allocated id, and a load cursor walks them back. A store goes in a fixed
 * order: allocate the id, begin, add fields and values, end. Closing and opening again makes the
 * reads come from the file. The file helper collects reported errors as "code: text", so a failure
 * is checked both by its null or false answer and by its message. The last test works on the hash
 * map alone, without a file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/storage.h"
#include "support/temp_folder.h"

namespace {

using namespace db;

// A database file in a temporary folder, with the errors the interface reported.
struct storage_file {
  // Declared before path, whose initializer reads it.
  winapi_test::temp_folder folder;
  std::string path = (folder.path() / "test.db").string();
  std::vector<std::string> errors;
  dbStore* open(bool read_write = true) {
    // The callback keeps `this`, so a storage_file must stay in place until the database it opened
    // is closed.
    return dbs_open(path.c_str(), read_write, [this](int code, const char* m) { errors.push_back(std::to_string(code) + ": " + m); });
  }
};

// A value as it reads back, for comparing tables of stored values.
std::string text_of(const dbValue& v) {
  std::string s = std::to_string(v.type) + ":";
  // number is the byte count here; the bytes may hold zeros, so they are taken by length and not
  // as a C string.
  if (v.type == db_string || v.type == db_binary) return s + std::string(reinterpret_cast<const char*>(v.bytes), v.number);
  if (v.type == db_array || v.type == db_map || v.type == db_boolean || v.type <= db_int32) return s + std::to_string(v.number);
  int64_t wide;
  // The types left over carry eight bytes, copied out because the payload need not be aligned for
  // an int64_t.
  memcpy(&wide, v.payload, 8);
  return s + std::to_string(wide);
}

TEST(StorageObjects, ValuesRoundTripThroughAStoreBufferAndALoadCursor) {
  storage_file f;
  const std::string fifteen(15, 'f'), sixteen(16, 's');
  const int32_t minus = -7;
  const int64_t ticks = -1234567890123;
  const uint8_t yes = 1;
  struct value {
    uint8_t type;
    const void* at;
    uint32_t length;
    // the type number, a colon, then the text or number; -7 comes back as the unsigned 4294967289
    std::string expected;
  } values[] = {
      {db_map, nullptr, 3, "9:3"},
      {db_string, "", 0, "7:"},
      {db_string, fifteen.data(), 15, "7:" + fifteen},
      {db_string, sixteen.data(), 16, "7:" + sixteen},
      {db_int32, &minus, 0, "4:" + std::to_string(uint32_t(minus))},
      {db_array, nullptr, 16, "8:16"},
      {db_date, &ticks, 0, "5:-1234567890123"},
      {db_boolean, &yes, 0, "3:1"},
      {db_binary, "\0\1", 2, std::string("11:\0\1", 5)},
  };
  dbStore* db = f.open();
  ASSERT_TRUE(db);
  uint32_t id = dbs_allocate_id(db);
  dbStoreBuffer* b = dbs_begin_store(db, id, "Point");
  // A field is opened together with its first value, so values[0] goes in here and the loop starts
  // at 1. Reading mirrors it: dbs_next_field already leaves the first value in c->value.
  dbs_store_field(b, values[0].type, values[0].length);
  for (size_t i = 1; i < std::size(values); ++i) dbs_store_value(b, values[i].type, values[i].at, values[i].length);
  ASSERT_TRUE(dbs_end_store(b));
  dbs_set_root(db, id);
  ASSERT_TRUE(dbs_close(db));

  db = f.open(false);
  ASSERT_TRUE(db) << f.errors.back();
  ASSERT_EQ(dbs_root(db), id);
  dbLoadCursor* c = dbs_load(db, id);
  ASSERT_TRUE(c);
  EXPECT_STREQ(c->cls->name.data(), "Point");
  EXPECT_STREQ(dbs_next_field(c), ".");
  EXPECT_EQ(text_of(c->value), values[0].expected);
  for (size_t i = 1; i < std::size(values); ++i) {
    ASSERT_TRUE(dbs_next_value(c)) << i;
    EXPECT_EQ(text_of(c->value), values[i].expected) << i;
  }
  EXPECT_FALSE(dbs_next_value(c));
  EXPECT_EQ(dbs_next_field(c), nullptr);
  dbs_release_load(c);
  EXPECT_TRUE(dbs_close(db));
  EXPECT_TRUE(f.errors.empty()) << f.errors[0];
}

TEST(StorageObjects, ObjectsOfOneDescriptorShareAClassRecord) {
  storage_file f;
  dbStore* db = f.open();
  ASSERT_TRUE(db);
  // The bodies have the same single field, so only the class name can make two descriptors differ.
  auto store = [&](const char* cls) {
    uint32_t id = dbs_allocate_id(db);
    dbStoreBuffer* b = dbs_begin_store(db, id, cls);
    dbs_store_field(b, db_array, 0);
    EXPECT_TRUE(dbs_end_store(b));
    return id;
  };
  uint32_t a = store("Object"), b = store("Object");
  EXPECT_EQ(db->class_count(), 1u);
  uint32_t c = store("Point");
  EXPECT_EQ(db->class_count(), 2u);
  ASSERT_TRUE(dbs_close(db));

  db = f.open();
  ASSERT_TRUE(db) << f.errors.back();
  EXPECT_EQ(db->class_count(), 2u) << "class records are read back at open";
  for (auto [id, cls] : {std::pair{a, "Object"}, {b, "Object"}, {c, "Point"}}) {
    dbLoadCursor* cursor = dbs_load(db, id);
    ASSERT_TRUE(cursor);
    EXPECT_STREQ(cursor->cls->name.data(), cls);
    dbs_release_load(cursor);
  }
  // A store after the reopen must find the Point record read from the file; adding another would
  // make the count 3.
  store("Point");
  EXPECT_EQ(db->class_count(), 2u);
  EXPECT_TRUE(dbs_close(db));
}

TEST(StorageObjects, FailuresAnswerNullOrFalse) {
  storage_file f;
  EXPECT_EQ(f.open(false), nullptr) << "a missing file, read-only";
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0], "2: Failed to create database file");
  f.errors.clear();

  dbStore* db = f.open();
  ASSERT_TRUE(db);
  dbLoadCursor* none = dbs_load(db, 5000);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(f.errors.back(), "4: Invalid object id");

  // a body that is empty ends at once; one whose string runs past the record is damage
  uint32_t empty = dbs_allocate_id(db), broken = dbs_allocate_id(db);
  ASSERT_TRUE(dbs_end_store(dbs_begin_store(db, empty, "Object")));
  dbStoreBuffer* b = dbs_begin_store(db, broken, "Object");
  dbs_store_field(b, db_array, 1);
  // A string that claims 100 bytes with one present. It is appended to the record directly, past
  // the store calls; dbs_end_store takes the body as it is, so the damage shows only when the
  // cursor reaches the value.
  uint8_t long_string[] = {db_string, 100, 0, 0, 0, 'x'};
  b->record.insert(b->record.end(), std::begin(long_string), std::end(long_string));
  ASSERT_TRUE(dbs_end_store(b));
  dbLoadCursor* c = dbs_load(db, empty);
  ASSERT_TRUE(c);
  EXPECT_EQ(dbs_next_field(c), nullptr);
  dbs_release_load(c);
  c = dbs_load(db, broken);
  ASSERT_TRUE(c);
  EXPECT_STREQ(dbs_next_field(c), ".");
  EXPECT_FALSE(dbs_next_value(c));
  EXPECT_EQ(f.errors.back(), "4: Packed value runs past its record");
  dbs_release_load(c);
  EXPECT_TRUE(dbs_close(db));
}

// The cursor is its caller's until released: the end of its fields (an empty body, the last
// field read, or damage) lets its record go and leaves it for the caller, who may then release
// it or read on, getting nothing more, before releasing it.
TEST(StorageObjects, EndingAndReleasingACursorAreSafeInEitherOrder) {
  storage_file f;
  dbStore* db = f.open();
  ASSERT_TRUE(db);
  uint32_t empty = dbs_allocate_id(db), full = dbs_allocate_id(db), broken = dbs_allocate_id(db);
  ASSERT_TRUE(dbs_end_store(dbs_begin_store(db, empty, "Object")));
  dbStoreBuffer* b = dbs_begin_store(db, full, "");
  dbs_store_field(b, db_array, 1);
  int32_t one = 1;
  dbs_store_value(b, db_int32, &one, 0);
  ASSERT_TRUE(dbs_end_store(b));
  b = dbs_begin_store(db, broken, "Object");
  dbs_store_field(b, db_array, 0);
  uint8_t extra[] = {db_int32, 1, 0, 0, 0};  // a value beyond the descriptor's one field
  b->record.insert(b->record.end(), std::begin(extra), std::end(extra));
  ASSERT_TRUE(dbs_end_store(b));
  const struct {
    const char* name;
    uint32_t id;
    int fields;
    // whether to read the values up before asking for the next field; not for the broken body,
    // whose extra value must still be there when dbs_next_field looks
    bool values_read;
  } cases[] = {{"an empty body", empty, 0, true},
               {"a body read to its end", full, 1, true},
               {"more values than names", broken, 1, false}};
  for (const auto& c : cases) {
    for (bool read_on : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (read_on ? ", read on after the end" : ""));
      dbLoadCursor* cursor = dbs_load(db, c.id);
      ASSERT_TRUE(cursor);
      for (int i = 0; i < c.fields; ++i) EXPECT_STREQ(dbs_next_field(cursor), ".");
      // With the empty body this asks for a value before any field was given, which must answer
      // false and report nothing.
      while (c.values_read && dbs_next_value(cursor)) {
      }
      EXPECT_EQ(dbs_next_field(cursor), nullptr);
      if (read_on) {
        EXPECT_EQ(dbs_next_field(cursor), nullptr);
        EXPECT_FALSE(dbs_next_value(cursor));
      }
      dbs_release_load(cursor);
    }
  }
  // The broken body is walked twice, once for each read_on, hence two errors: the further calls on
  // an ended cursor add none.
  EXPECT_EQ(f.errors, std::vector<std::string>(2, "4: Bad object descriptor")) << "damage is told once per walk";
  EXPECT_TRUE(dbs_close(db));
}

TEST(StorageObjects, HashMapKeepsEqualHashesApart) {
  dbHashMap map;
  const uint8_t one[] = {1, 0}, other[] = {0, 4};
  // Two different keys with one hash, checked first because the rest proves nothing unless they
  // collide.
  ASSERT_EQ(dbHashMap::hash(one, 2), dbHashMap::hash(other, 2));
  map.put(one, 2, 10);
  map.put(other, 2, 20);
  EXPECT_EQ(map.get(one, 2), 10u);
  EXPECT_EQ(map.get(other, 2), 20u);
  map.put(one, 2, 11);
  EXPECT_EQ(map.get(one, 2), 11u);
  const uint32_t id = 4099;
  map.put(&id, 4, 30);
  // remove_id takes the id by value and finds the entry put under its four bytes. Afterwards get
  // answers 0, so a stored 0 could not be told from a missing key.
  EXPECT_EQ(map.remove_id(4099), 30u);
  EXPECT_EQ(map.get(&id, 4), 0u);
  EXPECT_EQ(map.get(other, 2), 20u);
}

}  // namespace
