#include "tool/containers/handle_pool.h"

#include <gtest/gtest.h>

namespace {

// A pooled item that counts its living instances.
struct item : tool::resource {
  static inline int alive = 0;
  int key;
  int detail;  // not compared: equal items may differ here

  item(int k, int d = 0) : key(k), detail(d) { ++alive; }
  item(const item& o) : tool::resource(o), key(o.key), detail(o.detail) { ++alive; }
  ~item() override { --alive; }

  uint32_t hash() const { return uint32_t(key) * 31u; }
  bool operator==(const item& o) const { return key == o.key; }
};

// Every item in one bucket with one hash: equality alone tells them apart.
struct colliding {
  static uint32_t hash(const item&) { return 7; }
  static bool equal(const item& a, const item& b) { return a.key == b.key; }
};

TEST(HandlePool, equal_items_share_one_pooled_copy) {
  tool::handle_pool<item> pool(4);
  item first(1, 10);
  int a = pool.intern(first);
  int b = pool.intern(item(1, 20));
  int c = pool.intern(item(2));
  EXPECT_EQ(a, b) << "an equal item answers the pooled one";
  EXPECT_NE(a, c);
  const tool::handle<item>& pooled = pool.item_at(a);
  ASSERT_TRUE(pooled);
  EXPECT_NE(pooled.ptr(), &first) << "the pool keeps a copy of its own";
  EXPECT_EQ(pooled->detail, 10) << "the first item interned is the one kept";
  EXPECT_EQ(pooled->get_ref_count(), 1) << "held by the pool only";
  EXPECT_EQ(pool.size(), 2u);
}

TEST(HandlePool, colliding_hashes_are_told_apart_by_equality) {
  tool::handle_pool<item, colliding> pool(1);
  int indexes[5];
  for (int k = 0; k < 5; ++k) indexes[k] = pool.intern(item(k));
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(indexes[k], k) << "key " << k;
    EXPECT_EQ(pool.intern(item(k)), k) << "key " << k << " again";
  }
  EXPECT_EQ(pool.size(), 5u);
}

TEST(HandlePool, out_of_range_indexes_give_a_null_handle) {
  tool::handle_pool<item> pool;
  pool.intern(item(1));
  EXPECT_TRUE(pool.item_at(-1).is_null());
  EXPECT_TRUE(pool.item_at(1).is_null());
}

TEST(HandlePool, clearing_and_destruction_release_the_items) {
  int before = item::alive;
  tool::handle<item> kept;
  {
    tool::handle_pool<item> pool;
    pool.intern(item(1));
    kept = pool.item_at(pool.intern(item(2)));
    pool.clear();
    EXPECT_EQ(item::alive, before + 1) << "only the item held outside survives clear";
    EXPECT_EQ(pool.intern(item(2)), 0) << "a cleared pool starts again";
    EXPECT_NE(pool.item_at(0).ptr(), kept.ptr());
  }
  EXPECT_EQ(item::alive, before + 1) << "destruction released the pool's items";
  EXPECT_EQ(kept->get_ref_count(), 1);
}

TEST(HandlePool, sweeping_drops_the_items_only_the_pool_holds) {
  int before = item::alive;
  {
    tool::handle_pool<item> pool;
    tool::handle<item> kept_a, kept_b;
    for (int k = 0; k < 100; ++k) {
      int index = pool.intern_sweeping(item(k));
      EXPECT_EQ(index, k);
      if (k == 5) kept_a = pool.item_at(index);
      if (k == 50) kept_b = pool.item_at(index);
    }
    EXPECT_EQ(pool.intern_sweeping(item(5)), 5) << "a pooled item is found, not added";
    EXPECT_EQ(pool.size(), 100u) << "no sweep before the 101st addition";
    EXPECT_EQ(pool.intern_sweeping(item(100)), 2) << "the 101st addition sweeps first";
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(item::alive, before + 3);
    EXPECT_EQ(pool.item_at(0).ptr(), kept_a.ptr()) << "survivors keep their order";
    EXPECT_EQ(pool.item_at(1).ptr(), kept_b.ptr());
    EXPECT_EQ(pool.intern_sweeping(item(50)), 1) << "survivors are found under their new indexes";
    EXPECT_EQ(pool.intern_sweeping(item(7)), 3) << "a dropped item is pooled again";
  }
  EXPECT_EQ(item::alive, before);
}

}  // namespace
