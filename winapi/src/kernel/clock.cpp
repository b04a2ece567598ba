// The wall clock and the tick counts (milliseconds of the monotonic clock).
#include <time.h>

#include "kernel/calendar.h"
#include "kernel/host_time_zone.h"
#include "kernel/monotonic_clock.h"
#include "sysinfoapi.h"

// Each call reads the clock afresh and converts the reading to the form the caller wants.
void GetSystemTime(LPSYSTEMTIME time) { *time = winapi::system_time_from_ticks(winapi::now_ticks()); }

void GetLocalTime(LPSYSTEMTIME time) {
  // One reading serves both the time and its offset, so the two agree across a daylight-saving
  // change.
  LONGLONG now = winapi::now_ticks();
  *time = winapi::system_time_from_ticks(now + winapi::local_offset_at(now));
}

void GetSystemTimeAsFileTime(LPFILETIME time) { *time = winapi::file_time_of(winapi::now_ticks()); }

ULONGLONG GetTickCount64() { return ULONGLONG(winapi::monotonic_ns() / 1000000); }

// Keeps the low 32 bits, so it wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return DWORD(GetTickCount64()); }
