// Starting a program whose standard output the test reads through a pipe as it comes.
#pragma once

#include <spawn.h>
#include <unistd.h>

namespace winapi_test {

// Starts the program (argv[0], not searched along PATH) with its standard output on a new pipe,
// whose reading end `out` gets; the process id, 0 (and `out` -1) when it did not start.
inline pid_t spawn_with_output_pipe(char* const argv[], char* const env[], int& out) {
  out = -1;
  int ends[2];
  if (pipe(ends) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, env) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  out = ends[0];
  return pid;
}

}  // namespace winapi_test
