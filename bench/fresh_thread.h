// Cold runs: work done on a thread of its own, whose per-thread stores (shaped runs, line
// breaks, analysis buffers) start empty as a new process's do, timed by the CPU time of the
// thread that did it. Peers are timed the same way on the benchmark's thread.
#pragma once

#include <time.h>

#include <thread>
#include <utility>

inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the work on a new thread and returns what it returns: the seconds it timed itself.
template <class Work>
double on_fresh_thread(Work&& work) {
  double seconds = 0;
  std::thread thread([&] { seconds = work(); });
  thread.join();
  return seconds;
}
