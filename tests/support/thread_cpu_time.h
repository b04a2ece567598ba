// The calling thread's CPU time, for tests that bound how long work takes: unlike the wall
// clock it does not grow while a loaded machine runs other programs.
#pragma once

#include <algorithm>
#include <ctime>

namespace test_support {

inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The least of three times that `timed` measures and answers, each run setting up untimed what
// it needs: the time other programs add only ever makes a run slower.
template <class Timed>
double least_of_three(Timed timed) {
  double best = timed();
  for (int run = 1; run < 3; ++run) best = std::min(best, timed());
  return best;
}

}  // namespace test_support
