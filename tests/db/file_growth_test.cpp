// What a database file costs as it grows, at three sizes: the bytes of file per record, how full
// the leaves of a string index of random keys are, and the file reads of a range scan after a
// reopen. Records are grown_file as an application writes them: a record and its entries in an
// integer index and in a string index of scattered names, a commit every thousand.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "db/btree.h"
#include "db/storage.h"
#include "db/support/test_store.h"

namespace {

using db_test::record_of;
using db_test::test_store;

constexpr int per_transaction = 1000;

// a bijection below 1,000,003, so that the names stay unique and come in no order
std::string scattered_name(int n) { return "name-" + std::to_string(int64_t(n) * 7919 % 1000003); }

struct grown_file {
  test_store s;
  uint32_t by_number = 0, by_name = 0;
};

void write(grown_file& w, int records) {
  w.s.open();
  db::dbStore* db = w.s.store.get();
  w.by_number = db::dbs_create_index(db, db::db_int32, true);
  w.by_name = db::dbs_create_index(db, db::db_string, true);
  for (int32_t n = 0; n < records; ++n) {
    std::string name = scattered_name(n);
    uint32_t id = w.s->allocate_object(record_of(4099, name + ", the text of record " + std::to_string(n) + " beside it"));
    db::dbs_insert(db, w.by_number, &n, db::db_int32, 4, id, false);
    db::dbs_insert(db, w.by_name, name.data(), db::db_string, uint32_t(name.size()), id, false);
    if (n % per_transaction == per_transaction - 1) w.s->commit();
  }
  ASSERT_TRUE(w.s->close());
}

constexpr int sizes[] = {3000, 10000, 30000};

// The file of each size, written once for the tests below and opened read-only by each.
grown_file& file_of(int records) {
  static grown_file files[std::size(sizes)];
  grown_file& w = files[std::find(std::begin(sizes), std::end(sizes), records) - std::begin(sizes)];
  if (!w.by_number) write(w, records);
  EXPECT_TRUE(w.s.open(false));
  return w;
}

// The share of the leaves' room that their entries use.
double leaf_fill(db::dbStore& store, uint32_t index) {
  db::dbBtree tree(store, index);
  uint64_t used = 0, leaves = 0;
  auto walk = [&](auto& self, uint32_t id, uint32_t level) -> void {
    const uint8_t* p = tree.page(id, level);
    if (level == 1) {
      used += db::page_used(p, tree.type(), false), ++leaves;
      store.cache().unpin(p);
      return;
    }
    db::btree_page page(p, tree.type(), true);
    std::vector<uint32_t> children;
    for (uint32_t i = 0; i <= page.count(); ++i) children.push_back(page.id(i));
    store.cache().unpin(p);
    for (uint32_t child : children) self(self, child, level - 1);
  };
  walk(walk, tree.root(), tree.height());
  return double(used) / double(leaves * db::db_page_room);
}

struct size_figures {
  double bytes_per_record, name_leaf_fill;
};

size_figures sizes_of(int records) {
  grown_file& w = file_of(records);
  size_figures f{double(w.s.disk->files[0].current.size()) / records, leaf_fill(*w.s.store, w.by_name)};
  w.s->close();
  return f;
}

// A record takes 64 bytes here (its 55, the checksum, the rounding to 32), its entries 8 and
// about 21 bytes in the leaves, its id 8 to 12 in the two copies of the object index: about 105
// bytes. The rest is what the old versions of the last transaction's pages left free, which
// counts less as the file grows. Leaves of random keys that split in halves stayed under three
// quarters full, and the file took 137 bytes a record and more.
TEST(FileGrowth, BytesPerRecordStayNearWhatTheRecordsAndTheirEntriesNeed) {
  for (int records : sizes) {
    SCOPED_TRACE(records);
    size_figures f = sizes_of(records);
    EXPECT_GE(f.name_leaf_fill, 0.8);
    EXPECT_LE(f.bytes_per_record, records < 10000 ? 155.0 : 132.0);
  }
}

// The file reads of a range scan over a tenth of the records after a reopen, with the load of
// each record: the records written together lie together, and the leaves of the integer index
// among them, so the scan reads a few streams, never a scattered page a leaf (10,000 records
// took 16 reads so, 30,000 took 28).
int range_reads(int records) {
  grown_file& w = file_of(records);
  db::dbStore* db = w.s.store.get();
  int before = w.s.disk->reads;
  int32_t low = records / 5 * 2, high = low + records / 10 - 1, found = 0;
  db::dbIndexCursor* c = db::dbs_open_cursor(db, w.by_number, db::db_int32, &low, 4, true, &high, 4, true, true);
  while (uint32_t id = db::dbs_cursor_next(c)) {
    EXPECT_FALSE(w.s->load_object(id).empty());
    ++found;
  }
  db::dbs_close_cursor(c);
  EXPECT_EQ(found, records / 10);
  int reads = w.s.disk->reads - before;
  w.s->close();
  return reads;
}

TEST(FileGrowth, ARangeScanReadsItsRecordsAndLeavesInFewTransfers) {
  for (int records : sizes) {
    SCOPED_TRACE(records);
    EXPECT_LE(range_reads(records), 14);
  }
}

}  // namespace
