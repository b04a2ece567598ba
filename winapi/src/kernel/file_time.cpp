// SYSTEMTIME <-> FILETIME.
#include "base/last_error.h"
#include "kernel/calendar.h"
#include "timezoneapi.h"
#include "winerror.h"

// Converts in both directions through a signed 64-bit tick count, refusing null pointers and
// unusable times with ERROR_INVALID_PARAMETER before the output is written.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time) {
  if (!system_time || !file_time || !winapi::valid_system_time(*system_time))
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *file_time = winapi::file_time_of(winapi::ticks_from_system_time(*system_time));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time) {
  if (!file_time || !system_time) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  LONGLONG ticks = winapi::ticks_of(*file_time);
  // The count is signed, so a negative one is turned away before system_time_from_ticks sees it.
  if (ticks < 0) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *system_time = winapi::system_time_from_ticks(ticks);
  return TRUE;
}
