// The oracle of the watch tests: inotifywait run over the same folder or file, its events
// written as the names relative to that folder (a file's own name for a file) with libuv's event
// bits, each run of one repeated line kept once (the kernel folds a change repeated before its
// reader came into one, which two readers need not see alike).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sys_test {

class inotify_oracle {
public:
  // Watches the path (with -r for a folder) and returns once its watches are set up.
  inotify_oracle(const std::string& path, bool tree);
  ~inotify_oracle();
  inotify_oracle(const inotify_oracle&) = delete;
  inotify_oracle& operator=(const inotify_oracle&) = delete;

  // What it saw so far, one "name events" line each.
  std::vector<std::string> events() const;

private:
  std::string path_, output_, errors_;
  bool tree_;
  pid_t pid_ = 0;
};

// The lines with each run of one repeated line kept once.
std::vector<std::string> without_repeats(const std::vector<std::string>& lines);

}  // namespace sys_test
