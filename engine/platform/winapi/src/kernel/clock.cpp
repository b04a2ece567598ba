// The wall clock and the tick counts (milliseconds of the monotonic clock).
#include <time.h>

#include "kernel/calendar.h"
#include "kernel/host_time_zone.h"
#include "sysinfoapi.h"

// Wall-clock times start from now_ticks, while tick counts read CLOCK_MONOTONIC and so ignore
// changes to the wall clock.
void GetSystemTime(LPSYSTEMTIME time) { *time = winapi::system_time_from_ticks(winapi::now_ticks()); }

void GetLocalTime(LPSYSTEMTIME time) {
  // One reading gives both the time and its offset, so they can't straddle an offset change.
  LONGLONG now = winapi::now_ticks();
  *time = winapi::system_time_from_ticks(now + winapi::local_offset_at(now));
}

void GetSystemTimeAsFileTime(LPFILETIME time) { *time = winapi::file_time_of(winapi::now_ticks()); }

ULONGLONG GetTickCount64() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return ULONGLONG(now.tv_sec) * 1000 + ULONGLONG(now.tv_nsec) / 1000000;
}

// Wraps to 0 after 2^32 ms, about 49.7 days.
DWORD GetTickCount() { return DWORD(GetTickCount64()); }
