// The monotonic clock behind the tick counts and the performance counter. Tests can stop it
// and move it by hand, so that waits and timers are tested without waiting.
#pragma once

#include <cstdint>

namespace winapi {

// Nanoseconds of the monotonic clock (the real one, or the manual one while it is on).
int64_t monotonic_ns();

// Switches the manual clock on (frozen at the current time) or back off.
void set_manual_clock(bool on);
// Moves the manual clock forward; does nothing while it is off.
void advance_manual_clock(int64_t ns);
bool manual_clock_on();

// Called after each move of the manual clock (the window manager wakes its queues so that
// timers that became due fire).
void set_clock_advance_listener(void (*listener)());

}  // namespace winapi
