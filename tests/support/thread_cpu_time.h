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

// The times of a small and a large run of one piece of work, for a test that bounds how its
// time grows: each is measured once, and again (`most` times in all at the most) only while
// `holds(small, large)` fails, keeping the least time of each. Other programs only ever make a
// run slower, so a bound that holds once needs no more runs. Each run sets up untimed what it
// needs and answers its CPU time.
struct run_times {
  double small, large;
};
template <class Small, class Large, class Holds>
run_times least_until_held(Small small, Large large, Holds holds, int most = 3) {
  run_times t{small(), large()};
  for (int run = 1; run < most && !holds(t.small, t.large); ++run) {
    t.small = std::min(t.small, small());
    t.large = std::min(t.large, large());
  }
  return t;
}

}  // namespace test_support
