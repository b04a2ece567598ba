// Work paced by the clock, such as a playing media stream. A headless snapshot waits until every
// piece has caught up with the clock, so that a loaded machine shows the pictures a stream had
// presented by the clock's time, as an idle one does.
#pragma once

#include <atomic>
#include <cstdint>

namespace winapi {

class paced_work {
public:
  paced_work();
  ~paced_work();
  paced_work(const paced_work&) = delete;
  paced_work& operator=(const paced_work&) = delete;

  // Behind the clock: reading or presenting.
  void working() { due_ns_.store(INT64_MIN, std::memory_order_release); }
  // Waiting for the clock to reach a time; caught up only while the clock is before it.
  void waiting_until(int64_t due_ns) { due_ns_.store(due_ns, std::memory_order_release); }
  // Waiting for nothing the clock brings.
  void idle() { due_ns_.store(INT64_MAX, std::memory_order_release); }

  int64_t due_ns() const { return due_ns_.load(std::memory_order_acquire); }

private:
  std::atomic<int64_t> due_ns_{INT64_MAX};
};

// Whether every piece of paced work waits for a time the clock has not reached.
bool paced_work_caught_up();

}  // namespace winapi
