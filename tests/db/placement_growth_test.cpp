// What placing a record or a page costs the allocator as the file grows: the bitmap pages its
// searches read in the last transactions of files of three sizes. Each transaction writes a
// megabyte of records and their entries in an index of scattered keys, whose changed leaves move
// and leave their old versions free, so that every commit frees space somewhere in the file.
#include <gtest/gtest.h>

#include <string>

#include "db/storage.h"
#include "db/support/test_store.h"

namespace {

using db_test::record_of;
using db_test::test_store;

constexpr int records_a_transaction = 64, last_transactions = 4;

// Bitmap pages scanned a placement in the last transactions of a file of `transactions` megabytes.
double scanned_per_placement(int transactions) {
  test_store s;
  EXPECT_TRUE(s.open());
  db::dbStore* db = s.store.get();
  uint32_t index = db::dbs_create_index(db, db::db_int32, true);
  const std::string text(16000, 'r');
  uint64_t scanned = 0, placements = 0;
  for (int t = 0; t < transactions; ++t) {
    const bool counted = t >= transactions - last_transactions;
    const uint64_t before = s->bitmap_pages_scanned();
    for (int32_t i = 0; i < records_a_transaction; ++i) {
      int32_t key = t * records_a_transaction + i;
      uint32_t id = s->allocate_object(record_of(4099, text));
      db::dbs_insert(db, index, &key, db::db_int32, 4, id, false);
    }
    EXPECT_TRUE(s->commit());
    if (counted) scanned += s->bitmap_pages_scanned() - before, placements += records_a_transaction;
  }
  EXPECT_EQ(s.last_error(), "");
  return double(scanned) / double(placements);
}

// A bitmap page that moves on its first change must not land in a region whose bitmap page has
// not moved yet: that one would move too, and so on through every region with a free page (the
// old copies of the last such chain), each transaction; and a commit forgets only what it freed.
TEST(PlacementGrowth, BitmapPagesReadAPlacementStayFlatAsTheFileGrows) {
  const int sizes[] = {8, 24, 72};
  double per[3];
  for (int i = 0; i < 3; ++i) per[i] = scanned_per_placement(sizes[i]);
  EXPECT_LT(per[2], per[0] * 2 + 0.5) << per[0] << " at " << sizes[0] << " MiB, " << per[2] << " at " << sizes[2];
  EXPECT_LT(per[1], per[0] * 2 + 0.5);
}

}  // namespace
