#include <gtest/gtest.h>

#include <random>

#include "db/storage.h"
#include "db/support/test_store.h"

namespace {

using db_test::record_of;
using db_test::test_store;

// The file reads of one point lookup and the load of its record, from a cold read-only open.
double reads_per_lookup(int objects) {
  test_store s;
  s.open();
  uint32_t index = db::dbs_create_index(s.store.get(), db::db_int32, true);
  for (int32_t n = 0; n < objects; ++n) {
    uint32_t id = s->allocate_object(record_of(4099, "object " + std::to_string(n)));
    db::dbs_insert(s.store.get(), index, &n, db::db_int32, 4, id, false);
    if (n % 1000 == 999) s->commit();
  }
  s->close();
  std::mt19937 random(objects);
  constexpr int lookups = 20;
  int reads = 0;
  for (int i = 0; i < lookups; ++i) {
    EXPECT_TRUE(s.open(false));
    int32_t key = int32_t(random() % uint32_t(objects));
    int before = s.disk->reads;
    uint32_t* ids;
    EXPECT_EQ(db::dbs_find(s.store.get(), index, db::db_int32, &key, 4, &ids), 1u);
    EXPECT_EQ(db_test::body_of(s->load_object(ids[0])), "object " + std::to_string(key));
    db::dbs_free_results(ids);
    reads += s.disk->reads - before;
    s->close();
  }
  return double(reads) / lookups;
}

// A lookup reads a page a level of the tree and of the object index: ten times the objects add
// at most a level, never reads in proportion.
TEST(LookupGrowth, PagesReadGrowWithTheLogarithmOfTheObjects) {
  double small = reads_per_lookup(1000), middle = reads_per_lookup(10000), large = reads_per_lookup(100000);
  EXPECT_LE(small, 8.0);
  EXPECT_LE(middle, small + 2.5) << small << " then " << middle;
  EXPECT_LE(large, middle + 2.5) << middle << " then " << large;
}

}  // namespace
