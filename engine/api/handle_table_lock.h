// The handle table's lock: one flag, taken by one exchange and left by one store. Every entry
// of the function tables takes it to resolve its handles, and each hold is a few loads and
// stores, so a critical section (a recursive mutex: two atomic operations and two calls into the
// C library per hold) cost more than the work it guards. A thread that finds it taken spins a
// little and then yields until the holder leaves. A holder never takes it again, and takes no
// other lock under it but the memory table's, when a block of slots is made.
#pragma once

#include <atomic>

namespace trovex {

class handle_table_lock {
public:
  void lock() {
    if (taken_.test_and_set(std::memory_order_acquire)) take_once_left();
  }
  void unlock() { taken_.clear(std::memory_order_release); }

private:
  // Out of the holders' way: contention is rare.
  [[gnu::cold]] void take_once_left();

  std::atomic_flag taken_ = ATOMIC_FLAG_INIT;
};

}  // namespace trovex
