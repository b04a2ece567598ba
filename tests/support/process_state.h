// Another process's state as /proc tells it, for the tests of programs that start and end
// children.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace winapi_test {

// Whether the process ends (or is left a zombie) within the time, in steps of 10 ms.
inline bool process_ends(pid_t pid, int steps = 500) {
  for (int i = 0; i < steps; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    size_t state = line.rfind(')');
    if (state != std::string::npos && state + 2 < line.size() && line[state + 2] == 'Z') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The signals the process ignores (bit N - 1 for signal N); 0 when it is gone.
inline unsigned long long ignored_signals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

}  // namespace winapi_test
