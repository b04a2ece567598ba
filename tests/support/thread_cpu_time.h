// The calling thread's CPU time, for tests that bound how long work takes: unlike the wall
// clock it does not grow while a loaded machine runs other programs.
#pragma once

#include <ctime>

namespace test_support {

inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace test_support
