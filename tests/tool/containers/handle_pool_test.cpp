#include "tool/containers/handle_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pooled item that counts its living instances.
struct item : tool::resource {
  // Raised in both constructors and lowered in the destructor, so copies made by the pool count
  // too. Tests compare it with the value they found at the start.
  static inline int alive = 0;
  int key;
  int detail;  // not compared: equal items may differ here

  item(int k, int d = 0) : key(k), detail(d) { ++alive; }
  item(const item& o) : tool::resource(o), key(o.key), detail(o.detail) { ++alive; }
  ~item() override { --alive; }

  // Built from key alone, like operator==; if detail took part, equal items could land in
  // different buckets and be pooled twice.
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
  // Taken by reference on purpose: a copied handle would raise the count to 2 and spoil the check
  // below.
  const tool::handle<item>& pooled = pool.item_at(a);
  ASSERT_TRUE(pooled);
  EXPECT_NE(pooled.ptr(), &first) << "the pool keeps a copy of its own";
  EXPECT_EQ(pooled->detail, 10) << "the first item interned is the one kept";
  EXPECT_EQ(pooled->get_ref_count(), 1) << "held by the pool only";
  EXPECT_EQ(pool.size(), 2u);
}

TEST(HandlePool, colliding_hashes_are_told_apart_by_equality) {
  // One bucket to start with and one hash for all five, so the answer depends on equal() alone.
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
  // Declared outside the block, so this handle outlives the pool and shows that a held item is not
  // destroyed with it.
  tool::handle<item> kept;
  {
    tool::handle_pool<item> pool;
    pool.intern(item(1));
    kept = pool.item_at(pool.intern(item(2)));
    // Item 1 goes, as the pool alone held it. Item 2 lives on through kept, yet it is no longer
    // pooled, so interning its key again makes a new object at index 0.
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
      // These two handles are what saves keys 5 and 50 from the sweep.
      if (k == 5) kept_a = pool.item_at(index);
      if (k == 50) kept_b = pool.item_at(index);
    }
    EXPECT_EQ(pool.intern_sweeping(item(5)), 5) << "a pooled item is found, not added";
    EXPECT_EQ(pool.size(), 100u) << "no sweep before the 101st addition";
    // The sweep leaves keys 5 and 50 at places 0 and 1, and the new item goes to place 2. Indexes
    // taken before a sweep may therefore no longer fit after it.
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

// Counts the hashes taken; equality is the items' own.
struct counting {
  static inline int hashes = 0;
  // Passes on the item's own hash, so the pool behaves as it does by default while each call is
  // counted.
  static uint32_t hash(const item& it) {
    ++hashes;
    return it.hash();
  }
  static bool equal(const item& a, const item& b) { return a == b; }
};

// One bucket for all, and keys within 5 of each other equal: an item may equal two pooled
// ones, and the one pooled first must answer.
struct near_keys {
  static uint32_t hash(const item&) { return 7; }
  // Not transitive: 5 equals both 0 and 10, but 0 and 10 differ. The order of pooling has to
  // settle which one answers.
  static bool equal(const item& a, const item& b) { return a.key - b.key <= 5 && b.key - a.key <= 5; }
};

TEST(HandlePool, buckets_grow_with_the_items_and_every_item_stays_found) {
  tool::handle_pool<item> pool(4);
  EXPECT_EQ(pool.bucket_count(), 4u);
  constexpr int count = 5000;
  for (int k = 0; k < count; ++k) {
    ASSERT_EQ(pool.intern(item(k)), k);
    ASSERT_LE(pool.size(), pool.bucket_count()) << "after " << k;
  }
  // Doubling from 4, the first size that holds 5,000 items is 8,192, under the bound of 10,000.
  EXPECT_LE(pool.bucket_count(), 2u * count) << "doubling, not more";
  // The detail of 1 marks these as newcomers. The last line must still read 0, from the item
  // pooled first.
  for (int k = 0; k < count; ++k) ASSERT_EQ(pool.intern(item(k, 1)), k) << "key " << k << " again";
  EXPECT_EQ(pool.size(), size_t(count));
  EXPECT_EQ(pool.item_at(count - 1)->detail, 0);
}

TEST(HandlePool, growing_and_sweeping_never_hash_an_item_again) {
  counting::hashes = 0;
  tool::handle_pool<item, counting> pool(2);
  std::vector<tool::handle<item>> held;
  int interned = 0;
  for (int k = 0; k < 1000; ++k, ++interned) {
    int index = pool.intern_sweeping(item(k));
    // Every fourth item is held and survives the sweeps; the others may be dropped.
    if (k % 4 == 0) held.push_back(pool.item_at(index));
  }
  // Moving items to new buckets or new places must work from hashes already taken, or the count
  // would exceed 1,000.
  EXPECT_EQ(counting::hashes, interned) << "one hash per interning";
  EXPECT_LT(pool.size(), 1000u) << "sweeps ran";
  for (size_t i = 0; i < held.size(); ++i) {
    int key = held[i]->key;
    EXPECT_EQ(pool.item_at(pool.intern_sweeping(item(key))).ptr(), held[i].ptr()) << "key " << key;
  }
}

TEST(HandlePool, the_first_pooled_of_equal_items_answers_across_growth_and_sweeps) {
  tool::handle_pool<item, near_keys> pool(1);
  std::vector<tool::handle<item>> held;
  // Keys 0, 10 and so on to 390 lie too far apart to equal each other, so forty separate items are
  // pooled and held.
  for (int k = 0; k < 400; k += 10) held.push_back(pool.item_at(pool.intern_sweeping(item(k))));
  // Unheld items, enough to sweep and to grow.
  for (int k = 1000; k < 3000; k += 10) pool.intern_sweeping(item(k));
  for (size_t i = 0; i + 1 < held.size(); ++i) {
    // For keys 0 and 10 this gives 5, which equals both. The item of key 0 was pooled first and
    // must answer, even after growth and sweeps have rebuilt the chain.
    int between = held[i]->key + 5;  // equal to this one and to the next
    EXPECT_EQ(pool.item_at(pool.intern_sweeping(item(between))).ptr(), held[i].ptr()) << "key " << between;
  }
}

}  // namespace
