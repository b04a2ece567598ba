// The clock that input-to-frame benchmarks time with.
#pragma once

#include <chrono>

using clock_type = std::chrono::steady_clock;

inline double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}
