// The contended path of the handle table's lock.
#include "api/handle_table_lock.h"

#include <thread>

namespace trovex {

void handle_table_lock::take_once_left() {
  // A holder leaves within a few hundred instructions unless it was preempted, when spinning
  // on would only keep it from running.
  constexpr int spins_before_yielding = 100;
  int spins = 0;
  do {
    while (taken_.test(std::memory_order_relaxed))
      if (++spins > spins_before_yielding) std::this_thread::yield();
  } while (taken_.test_and_set(std::memory_order_acquire));
}

}  // namespace trovex
