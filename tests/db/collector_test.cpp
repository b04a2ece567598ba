/*
 * Checks that dbs_collect frees what can't be reached from the root object: objects, indexes and
 * the pages of those indexes. The tests build small graphs of objects, close the store so that
 * they are committed, reopen it and collect, then read the free flag in the entry of each id.
 * References count wherever they sit in an object's body, and the entries of a reachable index
 * count as references too. Damaged references or pages must make the collection fail without
 * changing the committed file.
 */
#include <gtest/gtest.h>

#include "db/storage.h"
#include "db/support/test_store.h"
#include "db/support/tree_check.h"

namespace {

using namespace db;
using db_test::test_store;

// For a plain db_int32 the id field is simply the number stored, which gives an object a value
// that refers to nothing.
struct reference {
  uint8_t type;
  uint32_t id;
};

// An object whose body is a map of references, the last of them inside an array inside a map.
void store_refs(dbStore* db, uint32_t id, std::initializer_list<reference> refs, const char* cls = "Object") {
  dbStoreBuffer* b = dbs_begin_store(db, id, cls);
  dbs_store_field(b, db_map, uint32_t(refs.size()));
  for (const reference& r : refs) {
    dbs_store_value(b, db_string, "k", 1);
    // Compares addresses, which works because r refers to the list's own element. With an empty
    // list the loop is not entered and the body is an empty map.
    if (&r != refs.end() - 1) {
      dbs_store_value(b, r.type, &r.id, 0);
      continue;
    }
    // The last reference is stored as {"inner": [1, reference]}, so the collector finds it only by
    // going down through both containers and past a number.
    dbs_store_value(b, db_map, nullptr, 1);
    dbs_store_value(b, db_string, "inner", 5);
    dbs_store_value(b, db_array, nullptr, 2);
    int32_t n = 1;
    dbs_store_value(b, db_int32, &n, 0);
    dbs_store_value(b, r.type, &r.id, 0);
  }
  ASSERT_TRUE(dbs_end_store(b));
}

uint32_t new_object(dbStore* db, std::initializer_list<reference> refs = {}, const char* cls = "Object") {
  uint32_t id = dbs_allocate_id(db);
  store_refs(db, id, refs, cls);
  return id;
}

// Reads the entry itself rather than loading the object, so it serves for pages and index headers
// as well.
bool is_free(test_store& s, uint32_t id) { return s->entry(id) & db_free_entry; }

TEST(Collector, UnreachableObjectsAndIndexesAreFreedAtTheNextCommit) {
  test_store s;
  ASSERT_TRUE(s.open());
  dbStore* db = s.store.get();
  uint32_t deep = new_object(db), kept = new_object(db), lost = new_object(db, {}, "Gone");
  uint32_t indexed_only = new_object(db);
  uint32_t index = dbs_create_index(db, db_int32, false), lost_index = dbs_create_index(db, db_int32, true);
  for (int32_t k = 0; k < 1200; ++k) {
    // Even keys refer to indexed_only, which no object mentions, so it survives only if the
    // collector follows index entries. The dropped index refers to kept, which must not keep that
    // index alive.
    ASSERT_TRUE(dbs_insert(db, index, &k, db_int32, 4, k % 2 ? kept : indexed_only, false));
    ASSERT_TRUE(dbs_insert(db, lost_index, &k, db_int32, 4, kept, false));
  }
  // The reference to deep is the last one and thus nested, as is the reference to list in root.
  // Losing either would free deep.
  uint32_t list = new_object(db, {{db_object_ref, kept}, {db_object_ref, deep}});
  uint32_t root = new_object(db, {{db_index_ref, index}, {db_array_ref, list}});
  dbs_set_root(db, root);
  ASSERT_TRUE(dbs_commit(db));
  // The page lists are taken before the collection, since afterwards the dropped index has no tree
  // to walk.
  std::vector<uint32_t> kept_pages = db_test::tree_pages(*db, index), lost_pages = db_test::tree_pages(*db, lost_index);
  // At 511 keys a leaf, 1200 keys need three leaves, and the root makes four pages.
  ASSERT_GE(lost_pages.size(), 4u) << "1200 keys: a root and its leaves";
  ASSERT_TRUE(dbs_close(s.store.release()));

  ASSERT_TRUE(s.reopen_after(true));
  db = s.store.get();
  ASSERT_TRUE(dbs_collect(db));
  for (uint32_t id : {root, list, kept, deep, index, indexed_only}) EXPECT_FALSE(is_free(s, id)) << id << " is reachable";
  for (uint32_t id : {lost, lost_index}) EXPECT_TRUE(is_free(s, id)) << id << " is not";
  for (uint32_t id : kept_pages) EXPECT_FALSE(is_free(s, id)) << "page " << id << " of the kept index";
  for (uint32_t id : lost_pages) EXPECT_TRUE(is_free(s, id)) << "page " << id << " of the dropped index";
  // "Object" and "Gone" are both still counted, though the one object of class "Gone" has been
  // freed.
  EXPECT_EQ(db->class_count(), 2u) << "class records stay";
  EXPECT_TRUE(db->is_modified()) << "so that close commits the removal";
  int writes = s.disk->writes;
  EXPECT_TRUE(dbs_collect(db)) << "once a transaction";
  EXPECT_EQ(s.disk->writes, writes);
  ASSERT_TRUE(dbs_close(s.store.release()));

  ASSERT_TRUE(s.reopen_after(true));
  db = s.store.get();
  EXPECT_TRUE(is_free(s, lost));
  dbLoadCursor* c = dbs_load(db, deep);
  ASSERT_TRUE(c);
  dbs_release_load(c);
  uint32_t* ids;
  EXPECT_EQ(dbs_find(db, index, db_int32, nullptr, 0, &ids), 1200u);
  dbs_free_results(ids);
  ASSERT_TRUE(dbs_close(s.store.release()));
}

// The second object refers to the first and the index refers to the second, but no root was set,
// so references among them save none of them.
TEST(Collector, WithoutARootEverythingGoes) {
  test_store s;
  ASSERT_TRUE(s.open());
  dbStore* db = s.store.get();
  uint32_t a = new_object(db), b = new_object(db, {{db_object_ref, a}});
  uint32_t index = dbs_create_index(db, db_string, true);
  ASSERT_TRUE(dbs_insert(db, index, "key", db_string, 3, b, false));
  ASSERT_TRUE(dbs_close(s.store.release()));
  ASSERT_TRUE(s.reopen_after(true));
  ASSERT_TRUE(dbs_collect(s.store.get()));
  for (uint32_t id : {a, b, index}) EXPECT_TRUE(is_free(s, id));
  ASSERT_TRUE(dbs_close(s.store.release()));
}

// References that the file gets wrong end the collection with code 4 and free nothing.
TEST(Collector, DamagedReferencesStopTheCollection) {
  struct {
    const char* name;
    reference bad;
  } cases[] = {
      {"an id never handed out", {db_object_ref, 900000}},
      {"a free id", {db_object_ref, 0}},  // replaced below by a freed id
      {"an index header that is no index", {db_index_ref, 0}},
  };
  // A copy, because the zero ids of the table are replaced by ids that exist only once this case's
  // store is open.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    test_store s;
    ASSERT_TRUE(s.open());
    dbStore* db = s.store.get();
    uint32_t other = new_object(db), root = dbs_allocate_id(db);
    if (!c.bad.id && c.bad.type == db_object_ref) {
      c.bad.id = dbs_allocate_id(db);
      db->free_id(c.bad.id);
    }
    // The object made here gives the id a valid entry; its record is overwritten further down.
    if (!c.bad.id) c.bad.id = new_object(db, {{db_int32, 5}});
    // The sound reference comes first and the bad one last, so the collector meets the bad one
    // inside the nested array.
    store_refs(db, root, {{db_object_ref, other}, c.bad});
    dbs_set_root(db, root);
    if (c.bad.type == db_index_ref) {
      // an object record where an index header should be
      std::vector<uint8_t> record(28, 0);
      // The record is marked as an index header, so the mark alone does not give it away: the
      // height of 1 contradicts the missing root page.
      store32(record.data(), db_index_header);
      store32(record.data() + 12, 1);  // height 1, root 0: no page
      store32(record.data() + 8, other);
      db->store_object(c.bad.id, record);
    }
    ASSERT_TRUE(dbs_close(s.store.release()));
    ASSERT_TRUE(s.reopen_after(true));
    EXPECT_FALSE(dbs_collect(s.store.get()));
    EXPECT_EQ(s.last_error().substr(0, 2), "4:");
    EXPECT_FALSE(is_free(s, other));
    s.store.reset();
  }
}

// A collection that fails part-way is not committed by the close that follows: the file keeps
// its last commit, with the objects the sweep had freed before the failure.
TEST(Collector, AFailedCollectionIsNotCommitted) {
  test_store s;
  ASSERT_TRUE(s.open());
  dbStore* db = s.store.get();
  uint32_t root = new_object(db), unreachable = new_object(db);
  // The root object does not refer to this index, so its damaged page is met when the index is
  // being freed. With 600 keys the tree has more than one leaf, and the damage is in the page
  // above them.
  uint32_t index = dbs_create_index(db, db_int32, true);
  for (int32_t k = 0; k < 600; ++k) dbs_insert(db, index, &k, db_int32, 4, root, false);
  uint8_t* page = db->get_page_for_update(dbBtree(*db, index).root());
  store32(page, 9999);  // more keys than a page holds
  db->cache().unpin(page);
  dbs_set_root(db, root);
  ASSERT_TRUE(dbs_close(s.store.release()));
  ASSERT_TRUE(s.reopen_after(true));
  EXPECT_FALSE(dbs_collect(s.store.get()));
  EXPECT_EQ(s.last_error(), "4: B-tree page is corrupted");
  // The close has to report failure here, as it drops the changes of the failed collection instead
  // of committing them.
  EXPECT_FALSE(dbs_close(s.store.release()));
  ASSERT_TRUE(s.reopen_after(false));
  EXPECT_FALSE(is_free(s, unreachable));
}

}  // namespace
