// Runs a probe copy with posix_spawn: forking a test process under the sanitizers copies
// their vast mappings and takes seconds, spawning does not.
#include "support/resource_probe_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace winapi_test {

std::filesystem::path resource_probe_path() {
  // Taken from the running test's own executable, so the working directory does not matter.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resource-probe";
}

std::vector<std::string> probe_resources(const std::filesystem::path& program,
                                         const std::vector<std::pair<std::string, std::string>>& lookups) {
  int out[2];
  if (pipe(out) != 0) return {"no pipe"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child the pipe's writing end becomes standard output, and the reading end is closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string path = program.string();
  // The array borrows the characters of path and lookups, so both must stay unchanged until the
  // spawn returns.
  std::vector<char*> argv = {path.data()};
  for (const auto& [type, name] : lookups) {
    argv.push_back(const_cast<char*>(type.c_str()));
    argv.push_back(const_cast<char*>(name.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the writing end must go, or the read loop would never see the end of the
  // output.
  close(out[1]);
  std::string output;
  char buffer[4096];
  // Read to the end before waiting: a child that fills the pipe blocks until someone reads.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
  close(out[0]);
  if (failed) return {"not started"};
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<std::string> lines;
  // Splits at line ends, dropping them; text after the last one is left out.
  for (size_t start = 0, end; (end = output.find('\n', start)) != output.npos; start = end + 1)
    lines.push_back(output.substr(start, end - start));
  return lines;
}

}  // namespace winapi_test
