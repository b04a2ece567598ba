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
  bool matches = found == run.committed || (run.failed_in_commit && found == run.in_flight);
  EXPECT_TRUE(matches) << found.size() << " objects found, " << run.committed.size() << " committed, "
                       << run.in_flight.size() << " in flight";
  EXPECT_EQ(db_test::check_integrity(s, found), "");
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

// Failing reads, writes and flushes at their n-th call: the operation reports code 3, the store
// takes no further change, and the file keeps its last commit.
TEST(CrashSafety, FailuresAtEveryCall) {
  const workload_shape shape{5, 3, 6, 2, 400};
  test_store probe;
  ASSERT_TRUE(probe.open());
  db_test::run_workload(probe, shape);
  struct {
    const char* name;
    int calls;
    int db_test::fault_disk::*fail_at;
  } kinds[] = {
      {"read", probe.disk->reads, &db_test::fault_disk::fail_read_at},
      {"write", probe.disk->writes, &db_test::fault_disk::fail_write_at},
      {"flush", probe.disk->flushes, &db_test::fault_disk::fail_flush_at},
  };
  for (const auto& kind : kinds) {
    for (int n = 1; n <= kind.calls; ++n) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n) + " of " + std::to_string(kind.calls));
      test_store s;
      (*s.disk).*kind.fail_at = n;
      db_test::workload_result run;
      if (s.open()) run = db_test::run_workload(s, shape);
      if (!s.disk->failed) continue;  // a read that the cache no longer needed
      ASSERT_TRUE(run.failed || !s.store->is_open());
      ASSERT_FALSE(s.errors.empty());
      bool file_error = false;
      for (const auto& e : s.errors) file_error |= e.rfind("3: ", 0) == 0 || e.rfind("2: ", 0) == 0;
      EXPECT_TRUE(file_error) << s.last_error();
      int writes = s.disk->writes;
      if (s.store->is_open()) {
        EXPECT_FALSE(s->close());
      }
      EXPECT_EQ(s.disk->writes, writes) << "nothing written after the failure";
      ASSERT_TRUE(s.reopen_after(false));
      s->close();
      s.errors.clear();
      expect_recovered(s, run);
    }
  }
}

}  // namespace
