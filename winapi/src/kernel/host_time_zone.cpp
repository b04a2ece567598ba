// ICU's view of the host zone, cached per value of TZ, or the zone a test put in force.
#include "kernel/host_time_zone.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "kernel/calendar.h"

namespace winapi {
namespace {

// Converts between UTC and local ticks with the offset ICU gives for the zone in force. Both
// directions turn ticks into ICU's milliseconds since 1970, fetch the zone through host_time_zone
// and scale the offset back to ticks. One mutex guards the test's zone and the cache; the shared
// pointers keep a replaced zone alive for callers still using it.
double to_udate(LONGLONG ticks) { return double((ticks - unix_epoch_ticks) / ticks_per_millisecond); }

std::shared_ptr<const icu::BasicTimeZone> detect() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone.get())) {
    zone.release();
    return std::shared_ptr<const icu::BasicTimeZone>(basic);
  }
  // ICU owns the zone getGMT returns, so the shared pointer gets a clone it may delete.
  return std::shared_ptr<const icu::BasicTimeZone>(
      static_cast<icu::BasicTimeZone*>(icu::TimeZone::getGMT()->clone()));
}

std::mutex host_zone_lock;
std::shared_ptr<const icu::BasicTimeZone> zone_set_by_test;

}  // namespace

std::shared_ptr<const icu::BasicTimeZone> host_time_zone() {
  static std::string cached_tz = "\x01";  // no TZ value looks like this
  static std::shared_ptr<const icu::BasicTimeZone> cached;
  const char* tz = std::getenv("TZ");
  std::string key = tz ? tz : "";
  std::lock_guard<std::mutex> guard(host_zone_lock);
  if (zone_set_by_test) return zone_set_by_test;
  if (!cached || key != cached_tz) {
    cached = detect();
    cached_tz = key;
  }
  return cached;
}

bool set_host_time_zone(const char* id) {
  std::shared_ptr<const icu::BasicTimeZone> zone;
  if (id && *id) {
    std::unique_ptr<icu::TimeZone> made(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
    auto* basic = dynamic_cast<icu::BasicTimeZone*>(made.get());
    // ICU answers an unrecognised name with its unknown zone rather than null, hence the
    // comparison.
    if (!basic || *made == icu::TimeZone::getUnknown()) return false;
    made.release();
    zone.reset(basic);
  }
  std::lock_guard<std::mutex> guard(host_zone_lock);
  zone_set_by_test = std::move(zone);
  return true;
}

LONGLONG local_offset_at(LONGLONG utc_ticks) {
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  host_time_zone()->getOffset(to_udate(utc_ticks), false, raw, dst, status);
  // When ICU fails, local time counts as UTC.
  return U_SUCCESS(status) ? LONGLONG(raw + dst) * ticks_per_millisecond : 0;
}

LONGLONG utc_from_local(LONGLONG local_ticks) {
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  // In Berlin a skipped 02:30 in spring takes +1 h, giving 01:30 UTC; a repeated 02:30 in autumn
  // takes +2 h, giving 00:30 UTC.
  host_time_zone()->getOffsetFromLocal(to_udate(local_ticks), UCAL_TZ_LOCAL_FORMER,
                                       UCAL_TZ_LOCAL_FORMER, raw, dst, status);
  return local_ticks - (U_SUCCESS(status) ? LONGLONG(raw + dst) * ticks_per_millisecond : 0);
}

}  // namespace winapi
