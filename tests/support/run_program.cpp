// Programs are started with posix_spawn: forking a test process under the sanitizers copies
// their vast mappings and takes seconds, spawning does not.
#include "support/run_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace winapi_test {

program_run run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  // Starts with exit code -1 and no output, which is what a failed pipe returns.
  program_run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string path = program.string();
  // The pointers refer to path and to the caller's strings; argv[0] is the program's path, and a
  // null pointer must end the array.
  std::vector<char*> argv = {path.data()};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's writing end open, the loop below would wait forever, even when nothing was
  // started.
  close(out[1]);
  char buffer[4096];
  // Empties the pipe before waitpid, since a child with more output than the pipe holds could not
  // exit otherwise.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  // A program ended by a signal has no exit code and keeps the -1, though its output so far is
  // returned.
  if (!failed && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

std::filesystem::path built_program(const std::string& relative) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / relative;
}

std::vector<std::string> probe_resources(const std::filesystem::path& program,
                                         const std::vector<std::pair<std::string, std::string>>& lookups) {
  std::vector<std::string> arguments;
  for (const auto& [type, name] : lookups) {
    arguments.push_back(type);
    arguments.push_back(name);
  }
  // The exit code is dropped here, so a probe that did not start gives an empty list.
  std::string output = run_program(program, arguments).output;
  std::vector<std::string> lines;
  // Output of "size 1 0a", a line end, "error 5" and a line end becomes two lines; a last piece
  // without its line end is left out.
  for (size_t start = 0, end; (end = output.find('\n', start)) != output.npos; start = end + 1)
    lines.push_back(output.substr(start, end - start));
  return lines;
}

}  // namespace winapi_test
