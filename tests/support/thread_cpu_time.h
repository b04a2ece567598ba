// The calling thread's CPU time, for tests that bound how long work takes: unlike the wall
// clock it does not grow while a loaded machine runs other programs.
#pragma once

#include <algorithm>
#include <array>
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

// The same for three runs of one piece of work at sizes each twice the one before: holds(times)
// is asked of the least time of each so far, and each is measured again only while it fails.
// grows_linearly is the usual bound: work linear in the size doubles its time at each step, work
// growing with the square quadruples it; slack absorbs what timer and cache add to short runs.
template <class Run, class Holds>
std::array<double, 3> least_times_until_held(Run run_at, std::array<int, 3> sizes, Holds holds, int most = 3) {
  std::array<double, 3> t{run_at(sizes[0]), run_at(sizes[1]), run_at(sizes[2])};
  for (int round = 1; round < most && !holds(t); ++round)
    for (size_t i = 0; i < t.size(); ++i) t[i] = std::min(t[i], run_at(sizes[i]));
  return t;
}
inline bool grows_linearly(const std::array<double, 3>& t, double slack = 0.01) {
  return t[1] < 3 * t[0] + slack && t[2] < 3 * t[1] + slack;
}

}  // namespace test_support
