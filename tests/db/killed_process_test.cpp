#include <gtest/gtest.h>

#include <random>

#include "db/support/kill_worker.h"
#include "support/temp_folder.h"

namespace {

// Workers killed one after another on one file, each going on from what the last left: every
// commit a worker reported survives, and at most the one in flight more.
void kill_workers(uint32_t seed, int kills) {
  winapi_test::temp_folder folder;
  std::string path = (folder.path() / "killed.db").string();
  std::mt19937 random(seed);
  int committed = -1;
  for (int i = 0; i < kills; ++i) {
    int reported = db_test::run_and_kill(path.c_str(), int(random() % 150000));
    std::string problem;
    int found = db_test::check_kill_file(path.c_str(), problem);
    if (found == -2 && committed == -1 && reported == -1) continue;  // killed while creating the file
    ASSERT_EQ(problem, "") << "kill " << i;
    int least = std::max(committed, reported);
    ASSERT_GE(found, least) << "kill " << i << ": a reported commit was lost";
    ASSERT_LE(found, least + 1) << "kill " << i;
    committed = found;
  }
  EXPECT_GT(committed, 0) << "the workers got somewhere";
}

TEST(CrashSafety, KilledProcessesFirstFifty) { kill_workers(1, 50); }
TEST(CrashSafety, KilledProcessesSecondFifty) { kill_workers(2, 50); }
TEST(CrashSafety, KilledProcessesThirdFifty) { kill_workers(3, 50); }
TEST(CrashSafety, KilledProcessesFourthFifty) { kill_workers(4, 50); }

}  // namespace
