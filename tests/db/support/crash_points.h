// Crash and failure points of a seeded run. A crash at each flush, with each way the pending
// writes can reach the disk: the run is made once to count its flushes, then again for every
// flush and mode, and after each crash the store reopened on the durable bytes is checked against
// what the run reported. A failing read, write or flush at each call: the operation reports code
// 3, the store takes no further change and writes nothing more, and the file keeps its last commit.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "db/support/test_store.h"

namespace db_test {

// run(s) returns the run's result (with a bool `failed`); expect_recovered(s, result) checks.
template <typename Run, typename Check>
void crash_at_every_flush(uint32_t seed, std::initializer_list<crash_mode> modes, Run run, Check expect_recovered,
                          const disk_layout& layout = {}) {
  int flushes;
  {
    test_store s;
    s.layout = layout;
    ASSERT_TRUE(s.open());
    auto result = run(s);
    ASSERT_FALSE(result.failed) << s.last_error();
    flushes = s.disk->flushes;
  }
  for (crash_mode mode : modes) {
    for (int at = 1; at <= flushes; ++at) {
      SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", crash at flush " + std::to_string(at) + " of " + std::to_string(flushes));
      test_store s;
      s.layout = layout;
      s.disk->crash_at_flush = at;
      s.disk->mode = mode;
      s.disk->random.seed(seed * 131 + at);
      decltype(run(s)) result{};
      if (s.open()) result = run(s);
      ASSERT_TRUE(s.disk->crashed);
      ASSERT_TRUE(s.reopen_after(true)) << s.last_error();
      s->close();
      s.errors.clear();
      expect_recovered(s, result);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

template <typename Run, typename Check>
void fail_at_every_call(Run run, Check expect_recovered) {
  test_store probe;
  ASSERT_TRUE(probe.open());
  run(probe);
  struct {
    const char* name;
    int calls;
    int fault_disk::*fail_at;
  } kinds[] = {
      {"read", probe.disk->reads, &fault_disk::fail_read_at},
      {"write", probe.disk->writes, &fault_disk::fail_write_at},
      {"flush", probe.disk->flushes, &fault_disk::fail_flush_at},
  };
  for (const auto& kind : kinds) {
    for (int n = 1; n <= kind.calls; ++n) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n) + " of " + std::to_string(kind.calls));
      test_store s;
      (*s.disk).*kind.fail_at = n;
      decltype(run(s)) result{};
      if (s.open()) result = run(s);
      if (!s.disk->failed) continue;  // a read that the cache no longer needed
      ASSERT_TRUE(result.failed || !s.store->is_open());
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
      expect_recovered(s, result);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace db_test
