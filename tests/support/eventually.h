// Waiting for what another thread makes true, for tests of streaming and worker threads.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

// Waits up to 10 s for the condition.
template <class F>
bool eventually(F&& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace test_support
