/*
 * Spawns the Python script with its output on a pipe, hands that output out line by line from a
 * buffer of bytes read ahead, and kills and reaps the process at the end.
 */
#include "python_peer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/output_pipe.h"
#include "support/source_tree.h"

extern char** environ;

namespace sys_test {

python_peer::python_peer(const std::vector<std::string>& arguments) {
  std::vector<std::string> text{"/usr/bin/env", "python3", test_source_path("xdomjs/uv/fixtures/stream_peer.py")};
  text.insert(text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : text) argv.push_back(a.data());
  // The vector ends with a null pointer as exec expects, and its entries point into the strings of
  // "text", which must not change from here on.
  argv.push_back(nullptr);
  pid_ = winapi_test::spawn_with_output_pipe(argv.data(), environ, out_);
}

python_peer::~python_peer() {
  if (pid_) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie.
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string python_peer::line() {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (size_t end; (end = pending_.find('\n')) == std::string::npos;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
    pollfd p{out_, POLLIN, 0};
    // The one deadline covers the whole line, so output arriving in pieces does not extend the
    // wait.
    if (left <= 0 || poll(&p, 1, int(left)) <= 0) return {};
    char buffer[4096];
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, size_t(n));
  }
  size_t end = pending_.find('\n');
  std::string first = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  return first;
}

}  // namespace sys_test
