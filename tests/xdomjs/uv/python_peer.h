// A Python peer of the stream tests (fixtures/stream_peer.py), run as a process of its own whose
// output lines the test reads as they come.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sys_test {

class python_peer {
public:
  explicit python_peer(const std::vector<std::string>& arguments);
  ~python_peer();
  python_peer(const python_peer&) = delete;
  python_peer& operator=(const python_peer&) = delete;

  // The next line it wrote, without its end; empty when none came within 10 s.
  std::string line();

private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string pending_;
};

}  // namespace sys_test
