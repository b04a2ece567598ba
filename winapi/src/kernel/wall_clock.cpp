// The set wall clock is a moment and the monotonic reading at which it was set; the real one is
// CLOCK_REALTIME.
#include "kernel/wall_clock.h"

#include <time.h>

#include <atomic>
#include <mutex>

#include "kernel/calendar.h"
#include "kernel/monotonic_clock.h"

namespace winapi {

namespace {

struct set_clock {
  bool on = false;
  LONGLONG utc_ticks = 0;
  int64_t monotonic_at_set = 0;
};

std::mutex set_clock_lock;
set_clock wall_clock_setting;
// Mirrors the setting's own flag so that now_ticks can skip the lock while no clock is set.
std::atomic<bool> wall_clock_is_set{false};

LONGLONG real_now_ticks() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Counts in 100 ns ticks: 1.5 s past the Unix epoch adds 15,000,000.
  return unix_epoch_ticks + LONGLONG(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

}  // namespace

void set_wall_clock(LONGLONG utc_ticks) {
  std::lock_guard<std::mutex> guard(set_clock_lock);
  // Moment and reading change together under the lock, so no reader pairs a new moment with an old
  // reading.
  wall_clock_setting = {true, utc_ticks, monotonic_ns()};
  wall_clock_is_set.store(true, std::memory_order_release);
}

void reset_wall_clock() {
  std::lock_guard<std::mutex> guard(set_clock_lock);
  wall_clock_setting = {};
  wall_clock_is_set.store(false, std::memory_order_release);
}

LONGLONG now_ticks() {
  if (!wall_clock_is_set.load(std::memory_order_acquire)) return real_now_ticks();
  std::lock_guard<std::mutex> guard(set_clock_lock);
  // A reset may slip in between the flag check and the lock.
  if (!wall_clock_setting.on) return real_now_ticks();
  // 2,500 ns after setting, this adds 25 ticks.
  return wall_clock_setting.utc_ticks + (monotonic_ns() - wall_clock_setting.monotonic_at_set) / 100;
}

}  // namespace winapi
