// The wall clock behind GetSystemTime and its kin. A test may set it to a chosen UTC moment,
// from which it runs on with the monotonic clock, so that the manual clock moves it too and
// "today" can be read at a fixed instant.
#pragma once

#include "windef.h"

namespace winapi {

void set_wall_clock(LONGLONG utc_ticks);
// Back to the system's real-time clock.
void reset_wall_clock();

}  // namespace winapi
