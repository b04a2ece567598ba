// The killed-process crash tests: a worker runs a seeded workload on a real database file and
// reports each commit on a pipe as it returns; a parent kills it with SIGKILL at a random moment
// (in page writes, between the header writes of a commit, in the recovery or the collector at
// open), then checks that nothing reported is lost. The worker is a child process forked from
// the test program, working through the C-level interface or through "@storage" in a standalone
// script context of its own.
//
// Transaction t inserts the keys 10t to 10t + 9 into a unique integer index and their names into
// a string index, leaves one unreachable object for the collector, and sets the root to (t, the
// two indexes). A worker that finds a root goes on after its transaction.
#pragma once

#include <memory>
#include <string>

namespace db_test {

using kill_worker = void (*)(const char* path, int report_fd);

// Run transactions until killed, writing each committed t (4 bytes) to report_fd.
[[noreturn]] void run_kill_worker(const char* path, int report_fd);
[[noreturn]] void run_script_kill_worker(const char* path, int report_fd);

// Starts a worker in a child process and kills it after delay_us; the last t it reported, or -1.
int run_and_kill(kill_worker worker, const char* path, int delay_us);

// Opens the file as the next worker would (recovery and collection), checks the indexes
// against the root's t and closes it; that t (-1 without a root), or -2 with problem set.
// Read-only, the same checks of the last commit without recovery or collection.
int check_kill_file(const char* path, std::string& problem, bool read_write = true);

class storage_script;

// The same check through "@storage", from a script context of the test program.
class script_kill_check {
 public:
  explicit script_kill_check(const char* path, bool read_write = true);
  ~script_kill_check();
  int operator()(std::string& problem);

 private:
  std::unique_ptr<storage_script> script_;
  bool read_write_;
};

}  // namespace db_test
