// The clock and the local time zone of date_time. A moment is re-based to local time with
// the offset in force at that moment (its daylight-saving rule), not today's offset.
#include <sysinfoapi.h>
#include <timezoneapi.h>

#include "tool/time/date_time.h"

namespace tool {

namespace {

int64_t ticks_of(const FILETIME& f) { return int64_t((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime); }

FILETIME file_time_of(int64_t ticks) {
  FILETIME f;
  f.dwLowDateTime = DWORD(uint64_t(ticks));
  f.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
  return f;
}

constexpr int64_t ticks_per_millisecond = 10'000;

}  // namespace

date_time date_time::now_utc() {
  SYSTEMTIME st;
  GetSystemTime(&st);
  FILETIME f;
  date_time t;
  if (SystemTimeToFileTime(&st, &f)) t.ticks = ticks_of(f);
  return t;
}

int64_t date_time::local_offset() {
  TIME_ZONE_INFORMATION zone;
  int64_t minutes;
  switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD:
      minutes = -(int64_t(zone.Bias) + zone.StandardBias);
      break;
    case TIME_ZONE_ID_DAYLIGHT:
      minutes = -(int64_t(zone.Bias) + zone.DaylightBias);
      break;
    case TIME_ZONE_ID_INVALID:
      minutes = 0;
      break;
    default:
      minutes = -int64_t(zone.Bias);
      break;
  }
  return minutes * ticks_per_minute;
}

int64_t date_time::local_offset_at(int64_t utc_ticks) {
  // The system converts whole milliseconds of the years 1601 to 30827; outside them today's
  // offset is the best answer there is.
  int64_t whole = utc_ticks - utc_ticks % ticks_per_millisecond;
  FILETIME utc_file = file_time_of(whole), local_file;
  SYSTEMTIME utc, local;
  if (whole < 0 || !FileTimeToSystemTime(&utc_file, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
      !SystemTimeToFileTime(&local, &local_file))
    return local_offset();
  return ticks_of(local_file) - whole;
}

void date_time::to_local() {
  int64_t utc, local;
  if (__builtin_sub_overflow(ticks, offset, &utc)) return;
  int64_t now_offset = local_offset_at(utc);
  if (__builtin_add_overflow(utc, now_offset, &local)) return;
  ticks = local;
  offset = now_offset;
}

}  // namespace tool
