// The base of the event-loop tests: each test holds its thread's dispatcher and lets go of it
// at the end, which shuts it down; and a pump that runs until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tool/async/dispatch.h"

namespace tool::async::testing {

template <class Condition>
bool pump_until(dispatch* d, Condition done, int limit_ms = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!d->pump()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class dispatcher_fixture : public ::testing::Test {
protected:
  void SetUp() override { d = dispatch::current(); }
  void TearDown() override { d.reset(); }
  template <class Condition>
  bool pump_until(Condition done) {
    return testing::pump_until(d.ptr(), done);
  }
  handle<dispatch> d;
};

}  // namespace tool::async::testing
