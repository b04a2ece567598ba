// A debug-mode application run under velko-inspect, as a developer debugs one: the runner with
// --debug shows the folder's "page.htm" headless (its input steps from "steps.txt"), the
// inspector plays the command file and the test reads the JSON lines it printed. Each run has
// a working folder and a runtime folder (so a pipe folder) of its own.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace debug_test {

struct inspector_run {
  std::vector<std::string> lines;  // what the inspector printed, a line each
  std::string program_output;      // the program's standard error (and the runner's output, alone)
  int exit_code = -1;
  // The lines of messages of that name, in order.
  std::vector<std::string> messages(const std::string& name) const;
  // The inspector's events of that kind ({"inspector":"timeout",...} for "timeout").
  std::vector<std::string> events(const std::string& kind) const;
  std::string all() const;  // every line, for failure messages
};

class debug_app {
public:
  debug_app();
  void write(const std::string& name, const std::string& content) const;
  const std::filesystem::path& folder() const { return working_.path(); }
  // Runs velko-inspect with the commands and options over the runner; `watch` sees each line with
  // the program's pid (0 before it started).
  inspector_run inspect(const std::string& commands, const std::vector<std::string>& options = {},
                        const std::function<void(pid_t, const std::string&)>& watch = {}) const;
  // Runs the runner alone (no inspector listening), with a token in its environment.
  inspector_run alone() const;

private:
  inspector_run run(const std::vector<std::string>& argv, const std::function<void(pid_t, const std::string&)>& watch) const;
  winapi_test::temp_folder working_, runtime_;
};

// The sockets of the process that listen on TCP or are bound for UDP, as /proc tells them.
std::vector<std::string> network_sockets_of(pid_t pid);

// Whether anything under the folder is a socket.
bool holds_a_socket(const std::filesystem::path& folder);

}  // namespace debug_test
