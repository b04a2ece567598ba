// The manual clock is one atomic count that only tests move; the real one is CLOCK_MONOTONIC
// plus the time the manual clock gained on it, so that switching back never runs backwards.
#include "kernel/monotonic_clock.h"

#include <time.h>

#include <algorithm>
#include <atomic>

namespace winapi {

namespace {
std::atomic<bool> manual{false};
std::atomic<int64_t> manual_now{0};
std::atomic<int64_t> gained{0};
std::atomic<void (*)()> advance_listener{nullptr};

int64_t real_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec + gained.load(std::memory_order_relaxed);
}
}  // namespace

int64_t monotonic_ns() { return manual.load(std::memory_order_acquire) ? manual_now.load() : real_ns(); }

void set_manual_clock(bool on) {
  if (on == manual.load()) return;
  if (on) {
    manual_now.store(real_ns());
  } else {
    gained.fetch_add(std::max<int64_t>(0, manual_now.load() - real_ns()));
  }
  manual.store(on, std::memory_order_release);
}

void advance_manual_clock(int64_t ns) {
  if (ns <= 0 || !manual.load()) return;
  manual_now.fetch_add(ns);
  if (auto listener = advance_listener.load()) listener();
}

bool manual_clock_on() { return manual.load(std::memory_order_acquire); }

void set_clock_advance_listener(void (*listener)()) { advance_listener.store(listener); }

}  // namespace winapi
