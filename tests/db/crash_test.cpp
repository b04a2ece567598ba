/*
 * Runs seeded workloads that are cut off or made to fail, then checks that a reopened store holds
 * a state the run allows. The workload returns its models, and expect_recovered compares them with
 * what it reads back. The shared harness takes both as callbacks and is driven in two ways, by
 * flushes and by failing calls.
 */
#include <gtest/gtest.h>

#include "db/support/crash_points.h"
#include "db/support/workload.h"

namespace {

using db_test::crash_mode;
using db_test::object_model;
using db_test::test_store;
using db_test::workload_shape;

// Reopens what the disk holds and checks it against the models the run left.
void expect_recovered(test_store& s, const db_test::workload_result& run) {
  ASSERT_TRUE(s.open()) << s.last_error();
  object_model found;
  std::string problem = db_test::read_model(s, found);
  ASSERT_EQ(problem, "");
  // The in-flight model counts only when the run failed inside a commit, where the new state may
  // or may not have become the durable one. After a failure anywhere else, only the last committed
  // model is right.
  bool matches = found == run.committed || (run.failed_in_commit && found == run.in_flight);
  EXPECT_TRUE(matches) << found.size() << " objects found, " << run.committed.size() << " committed, "
                       << run.in_flight.size() << " in flight";
  std::vector<uint32_t> ids;
  // The integrity check gets the ids just read.
  for (const auto& [id, body] : found) ids.push_back(id);
  EXPECT_EQ(db_test::check_integrity(s, ids), "");
  // and it goes on working
  s->set_root(0);
  EXPECT_TRUE(s->close()) << s.last_error();
}

void crash_at_every_flush(const workload_shape& shape, std::initializer_list<crash_mode> modes) {
  db_test::crash_at_every_flush(
      shape.seed, modes, [&](test_store& s) { return db_test::run_workload(s, shape); }, expect_recovered);
}

TEST(CrashSafety, PowerLossAtEveryFlush) {
  crash_at_every_flush({1, 4, 6, 3, 300},
                       {crash_mode::keep, crash_mode::drop, crash_mode::tear, crash_mode::garble, crash_mode::mix,
                        crash_mode::garble_header});
  crash_at_every_flush({2, 3, 10, 0, 3000}, {crash_mode::mix});
}

TEST(CrashSafety, PowerLossWhileTheIndexGrows) {
  // past the first index capacity of 10240 ids in the second transaction, after a commit
  crash_at_every_flush({3, 3, 60, 6100, 50}, {crash_mode::tear, crash_mode::mix});
}

TEST(CrashSafety, FailuresAtEveryCall) {
  const workload_shape shape{5, 3, 6, 2, 400};
  db_test::fail_at_every_call([&](test_store& s) { return db_test::run_workload(s, shape); }, expect_recovered);
}

}  // namespace
