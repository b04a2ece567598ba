/*
 * Lists the live paced_work objects, which add and remove themselves under one lock, and compares
 * their due times with the monotonic clock.
 */
#include "kernel/paced_work.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "kernel/monotonic_clock.h"

namespace winapi {

namespace {

std::mutex& paced_works_lock() {
  static std::mutex lock;
  return lock;
}

std::vector<paced_work*>& paced_works() {
  static std::vector<paced_work*> works;
  return works;
}

}  // namespace

paced_work::paced_work() {
  std::lock_guard<std::mutex> guard(paced_works_lock());
  paced_works().push_back(this);
}

paced_work::~paced_work() {
  std::lock_guard<std::mutex> guard(paced_works_lock());
  std::erase(paced_works(), this);
}

bool paced_work_caught_up() {
  std::lock_guard<std::mutex> guard(paced_works_lock());
  const int64_t now = monotonic_ns();
  // An empty list counts as caught up. A due time equal to now does not; working() stores the
  // minimum and so fails, while idle() stores the maximum.
  return std::all_of(paced_works().begin(), paced_works().end(), [now](const paced_work* w) { return w->due_ns() > now; });
}

}  // namespace winapi
