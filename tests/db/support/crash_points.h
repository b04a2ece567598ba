// A crash at each flush of a seeded run, with each way the pending writes can reach the disk:
// the run is made once to count its flushes, then again for every flush and mode, and after
// each crash the store reopened on the durable bytes is checked against what the run reported.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "db/support/test_store.h"

namespace db_test {

// run(s) returns the run's result (with a bool `failed`); expect_recovered(s, result) checks.
template <typename Run, typename Check>
void crash_at_every_flush(uint32_t seed, std::initializer_list<crash_mode> modes, Run run, Check expect_recovered) {
  int flushes;
  {
    test_store s;
    ASSERT_TRUE(s.open());
    auto result = run(s);
    ASSERT_FALSE(result.failed) << s.last_error();
    flushes = s.disk->flushes;
  }
  for (crash_mode mode : modes) {
    for (int at = 1; at <= flushes; ++at) {
      SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", crash at flush " + std::to_string(at) + " of " + std::to_string(flushes));
      test_store s;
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

}  // namespace db_test
