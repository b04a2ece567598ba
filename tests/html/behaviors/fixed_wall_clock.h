// The wall clock set to a chosen UTC moment on the stopped manual clock, in a chosen zone, for as
// long as the object lives: "today" and "now" are read at fixed instants.
#pragma once

#include <string>

#include "winapi_testing.h"

namespace controls_test {

class fixed_wall_clock {
public:
  explicit fixed_wall_clock(const SYSTEMTIME& utc, const std::string& zone = "UTC") {
    winapi_testing::use_manual_clock(true);
    winapi_testing::set_time_zone(zone);
    winapi_testing::set_wall_clock(utc);
  }
  ~fixed_wall_clock() {
    winapi_testing::reset_wall_clock();
    winapi_testing::set_time_zone("");
    winapi_testing::use_manual_clock(false);
  }
  fixed_wall_clock(const fixed_wall_clock&) = delete;
  fixed_wall_clock& operator=(const fixed_wall_clock&) = delete;

  void set(const SYSTEMTIME& utc) { winapi_testing::set_wall_clock(utc); }
  void advance_ms(DWORD ms) { winapi_testing::advance_clock(ms); }
};

inline SYSTEMTIME utc_moment(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

}  // namespace controls_test
