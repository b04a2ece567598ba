// Pumps a dispatcher until a condition holds or a time limit passes.
#pragma once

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

}  // namespace tool::async::testing
