// The threads the process has now, for tests of threads that must be gone by a point.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace test_support {

inline size_t thread_count() {
  return size_t(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

}  // namespace test_support
