#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "api/engine_options.h"
#include "db/support/kill_worker.h"
#include "platform/windows/application.h"
#include "support/temp_folder.h"

namespace {

// What a file holds after a kill: the root's t, -1 without a root, or -2 with problem set.
using kill_check = std::function<int(std::string& problem)>;

std::vector<char> bytes_of(const std::string& path) {
  std::vector<char> bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
  }
  return bytes;
}

// Workers killed one after another on one file, each going on from what the last left: every
// commit a worker reported survives, and at most the one in flight more. After each kill a
// read-only open reads the last commit first, before any recovery, and leaves every byte as
// it was. Long runs start a new file every 500 kills, so that a check costs the same all along.
void kill_workers(db_test::kill_worker worker, const std::string& path, const kill_check& read_only,
                  const kill_check& check, uint32_t seed, int kills) {
  constexpr int kills_per_file = 500;
  std::mt19937 random(seed);
  long long transactions = 0;
  for (int first = 0; first < kills; first += kills_per_file) {
    std::remove(path.c_str());
    int committed = -1;
    for (int i = first; i < std::min(kills, first + kills_per_file); ++i) {
      int reported = db_test::run_and_kill(worker, path.c_str(), int(random() % 100000));
      std::vector<char> before = bytes_of(path);
      std::string read_problem, problem;
      int read = read_only(read_problem);
      ASSERT_TRUE(bytes_of(path) == before) << "kill " << i << ": the read-only open wrote";
      int found = check(problem);
      // Killed while creating the file: there is nothing to read, and a read-only open refuses
      // the file that a read-write open makes anew.
      if (committed == -1 && reported == -1 && (found == -2 || (found == -1 && read == -2))) continue;
      ASSERT_EQ(problem, "") << "kill " << i;
      ASSERT_EQ(read_problem, "") << "kill " << i << ", read-only";
      ASSERT_EQ(read, found) << "kill " << i << ": the read-only open sees the commit that recovery keeps";
      int least = std::max(committed, reported);
      ASSERT_GE(found, least) << "kill " << i << ": a reported commit was lost";
      ASSERT_LE(found, least + 1) << "kill " << i;
      committed = found;
    }
    EXPECT_GT(committed, 0) << "the workers got somewhere";
    transactions += committed + 1;
  }
  if (kills > kills_per_file) printf("%d kills, %lld transactions committed\n", kills, transactions);
}

// The soak runs are outside the suite: --gtest_also_run_disabled_tests --gtest_filter='*Soak*',
// with VELKO_DB_KILLS kills (10,000 when unset).
int soak_kills() {
  const char* kills = getenv("VELKO_DB_KILLS");
  return kills ? atoi(kills) : 10000;
}

void kill_c_level_workers(uint32_t seed, int kills) {
  winapi_test::temp_folder folder;
  std::string path = (folder.path() / "killed.db").string();
  auto check = [&](bool read_write) {
    return [&path, read_write](std::string& problem) { return db_test::check_kill_file(path.c_str(), problem, read_write); };
  };
  kill_workers(db_test::run_kill_worker, path, check(false), check(true), seed, kills);
}

// 100 kills of each kind in the suite, 25 to a test.
constexpr int kills_per_test = 25;

class KilledProcesses : public testing::TestWithParam<uint32_t> {};

TEST_P(KilledProcesses, NothingCommittedIsLost) { kill_c_level_workers(GetParam(), kills_per_test); }
INSTANTIATE_TEST_SUITE_P(Seeds, KilledProcesses, testing::Range(1u, 5u));

TEST(CrashSafety, DISABLED_KilledProcessesSoak) { kill_c_level_workers(5, soak_kills()); }

// The same through "@storage": workers are standalone script contexts, and the checks open the
// file from a script of the test program.
class KilledStorageScripts : public testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    features_ = engine_api::get_engine_option(engine_api::option::script_features);
    engine_api::store_engine_option(engine_api::option::script_features, features_ | 1);
    mswin::application::instance();
  }
  void TearDown() override {
    mswin::application::release_instance();
    engine_api::store_engine_option(engine_api::option::script_features, features_);
  }
  void kill(uint32_t seed, int kills) {
    std::string path = (folder_.path() / "killed.db").string();
    db_test::script_kill_check read_only(path.c_str(), false), check(path.c_str());
    kill_workers(db_test::run_script_kill_worker, path, std::ref(read_only), std::ref(check), seed, kills);
  }

  winapi_test::temp_folder folder_;
  uint64_t features_ = 0;
};

TEST_P(KilledStorageScripts, NothingCommittedIsLost) { kill(GetParam(), kills_per_test); }
INSTANTIATE_TEST_SUITE_P(Seeds, KilledStorageScripts, testing::Range(1u, 5u));

TEST_F(KilledStorageScripts, DISABLED_Soak) { kill(5, soak_kills()); }

}  // namespace
