#include <gtest/gtest.h>

#include "db/storage.h"
#include "db/support/crash_points.h"
#include "db/support/index_workload.h"
#include "db/support/workload.h"

namespace {

using db_test::crash_mode;
using db_test::index_shape;
using db_test::index_state;
using db_test::test_store;

// Reopens what the disk holds, collects, and checks the indexes against the run's models; the
// collector's drops then commit, and the next open finds the same.
void expect_indexes_recovered(test_store& s, const db_test::index_result& run) {
  ASSERT_TRUE(s.open()) << s.last_error();
  ASSERT_TRUE(db::dbs_collect(s.store.get())) << s.last_error();
  index_state found;
  ASSERT_EQ(db_test::read_indexes(s, found), "");
  bool matches = found == run.committed || (run.failed_in_commit && found == run.in_flight);
  EXPECT_TRUE(matches) << found.size() << " indexes found, " << run.committed.size() << " committed";
  ASSERT_TRUE(s->close()) << s.last_error();
  ASSERT_TRUE(s.open());
  index_state again;
  std::vector<uint32_t> reachable;
  ASSERT_EQ(db_test::read_indexes(s, again, &reachable), "");
  EXPECT_TRUE(again == found) << "after the collector's commit";
  EXPECT_EQ(db_test::check_integrity(s, reachable), "") << "after the collector's commit";
  EXPECT_TRUE(s->close());
}

void crash_indexes_at_every_flush(const index_shape& shape, std::initializer_list<crash_mode> modes,
                                  const db_test::disk_layout& layout = {}) {
  db_test::crash_at_every_flush(
      shape.seed, modes, [&](test_store& s) { return db_test::run_index_workload(s, shape); }, expect_indexes_recovered,
      layout);
}

TEST(CrashSafety, PowerLossWithIndexesOfEveryKeyType) {
  crash_indexes_at_every_flush({7, 5, 100, 40}, {crash_mode::keep, crash_mode::drop, crash_mode::tear});
}

TEST(CrashSafety, PowerLossWithIndexesGarbledAndMixed) {
  crash_indexes_at_every_flush({8, 6, 120, 40}, {crash_mode::garble, crash_mode::mix, crash_mode::garble_header});
}

TEST(CrashSafety, PowerLossWithIndexesOnVolumes) {
  // concatenated: the header and the first index copy in the first segment, the rest beyond
  crash_indexes_at_every_flush({9, 4, 80, 30}, {crash_mode::tear, crash_mode::garble}, {3, 64 * 1024, 0});
  // striped by 8 KiB blocks over two files, the object index growing past its first 10,240
  // ids after a commit
  const index_shape growing{10, 3, 60, 30, 6200};
  const db_test::disk_layout striped{2, 0, 8192};
  test_store probe;
  probe.layout = striped;
  ASSERT_TRUE(probe.open());
  db_test::run_index_workload(probe, growing);
  ASSERT_GT(probe->index_used(), 10240u);
  crash_indexes_at_every_flush(growing, {crash_mode::mix}, striped);
}

TEST(CrashSafety, FailuresAtEveryCallWithIndexes) {
  const index_shape shape{11, 3, 40, 10};
  db_test::fail_at_every_call([&](test_store& s) { return db_test::run_index_workload(s, shape); },
                              expect_indexes_recovered);
}

}  // namespace
