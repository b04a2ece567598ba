// The performance counter is the monotonic clock in nanoseconds, so its frequency is 10^9.
#include "kernel/monotonic_clock.h"
#include "profileapi.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = winapi::monotonic_ns();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 1000000000;
  return TRUE;
}
