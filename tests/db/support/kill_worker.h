// The killed-process crash tests: a worker runs a seeded workload on a real database file
// through the C-level interface and reports each commit on a pipe as it returns; a parent kills
// it with SIGKILL at a random moment (in page writes, between the header writes of a commit, in
// the recovery or the collector at open), then checks that nothing reported is lost.
//
// Transaction t inserts the keys 10t to 10t + 9 into an integer index and their names into a
// string index, leaves one unreachable object for the collector, and sets the root to (t, the
// two indexes). A worker that finds a root goes on after its transaction.
#pragma once

#include <string>

namespace db_test {

// Runs transactions until killed, writing each committed t (4 bytes) to report_fd.
[[noreturn]] void run_kill_worker(const char* path, int report_fd);

// Starts a worker in a child process and kills it after delay_us; the last t it reported, or -1.
int run_and_kill(const char* path, int delay_us);

// Opens the file as the next worker would (recovery and collection), checks the indexes
// against the root's t and closes it; that t, or -2 with problem set.
int check_kill_file(const char* path, std::string& problem);

}  // namespace db_test
