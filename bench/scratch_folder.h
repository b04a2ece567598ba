// A folder of the benchmark run's own under /tmp, emptied when asked and removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

struct scratch_folder {
  std::string path;
  explicit scratch_folder(const char* name) : path("/tmp/velko-bench-" + std::to_string(getpid()) + "-" + name) {
    std::filesystem::create_directories(path);
  }
  ~scratch_folder() { std::filesystem::remove_all(path); }
  const std::string& emptied() const {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }
};
