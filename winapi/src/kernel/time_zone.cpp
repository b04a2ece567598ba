// TIME_ZONE_INFORMATION from ICU's rules of the host zone, and local <-> UTC conversions.
// A TIME_ZONE_INFORMATION states the yearly switches as "the n-th weekday of a month" in
// local time: the switch to daylight time in standard time and back in daylight time.
#include <unicode/basictz.h>
#include <unicode/dtrule.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/last_error.h"
#include "kernel/calendar.h"
#include "kernel/host_time_zone.h"
#include "timezoneapi.h"
#include "winerror.h"

namespace {

using winapi::ticks_per_millisecond;
using winapi::ticks_per_minute;

// Names longer than 31 UTF-16 units are cut so that the terminator always fits; it is written by
// hand because extraction into a buffer of exactly this length adds none.
void copy_name(const icu::UnicodeString& name, WCHAR (&target)[32]) {
  int32_t length = std::min(name.length(), 31);
  name.extract(0, length, target);
  target[length] = 0;
}

// The Windows zone names, or ICU's English names when the zone has no Windows equivalent.
void fill_names(const icu::TimeZone& zone, TIME_ZONE_INFORMATION& info) {
  icu::UnicodeString id, windows_id;
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone::getWindowsID(zone.getID(id), windows_id, status);
  if (U_SUCCESS(status) && !windows_id.isEmpty()) {
    copy_name(windows_id, info.StandardName);
    // The replacement edits the string in place, hence the copy. "W. Europe Standard Time" becomes
    // "W. Europe Daylight Time"; an id without "Standard", such as "UTC", gives the same name
    // twice.
    icu::UnicodeString daylight(windows_id);
    copy_name(daylight.findAndReplace(u"Standard", u"Daylight"), info.DaylightName);
    return;
  }
  icu::UnicodeString name;
  copy_name(zone.getDisplayName(false, icu::TimeZone::LONG, icu::Locale::getEnglish(), name),
            info.StandardName);
  copy_name(zone.getDisplayName(true, icu::TimeZone::LONG, icu::Locale::getEnglish(), name),
            info.DaylightName);
}

// The week of the month (1 to 4, 5 for the last) of a "weekday on or after/before day" rule.
WORD week_of(const icu::DateTimeRule& rule) {
  int day = rule.getRuleDayOfMonth();
  // 2001 is not a leap year, so February counts as 28 days.
  int length = winapi::days_in_month(2001, rule.getRuleMonth() + 1);
  switch (rule.getDateRuleType()) {
    case icu::DateTimeRule::DOW:
      return WORD(rule.getRuleWeekInMonth() > 0 ? std::min(rule.getRuleWeekInMonth(), 5) : 5);
    // The seven days from `day` to day + 6 hold the weekday once. From day 8 they end on 14, which
    // gives week 2; from day 25 of a 31-day month they reach the month's end, so the week is 5,
    // the last.
    case icu::DateTimeRule::DOW_GEQ_DOM: return WORD(day + 6 >= length ? 5 : (day + 6) / 7);
    // Here the seven days end on `day`: 14 gives week 2, and the month's last day gives 5.
    case icu::DateTimeRule::DOW_LEQ_DOM: return WORD(day >= length ? 5 : std::max(1, day / 7));
    default: return WORD(day);
  }
}

// The local wall-clock time of a switch: `savings` is the daylight saving in force just before it.
SYSTEMTIME switch_date(const icu::AnnualTimeZoneRule& annual, int32_t raw, int32_t savings_before) {
  const icu::DateTimeRule& rule = *annual.getRule();
  int64_t millis = rule.getRuleMillisInDay();
  // A rule in UTC needs both offsets to become wall-clock time. With raw one hour and a switch at
  // 01:00 UTC, daylight time starts at 02:00 (no savings before it) and ends at 03:00 (one hour of
  // savings before it).
  if (rule.getTimeRuleType() == icu::DateTimeRule::UTC_TIME) millis += raw + savings_before;
  if (rule.getTimeRuleType() == icu::DateTimeRule::STANDARD_TIME) millis += savings_before;
  millis = (millis % 86400000 + 86400000) % 86400000;
  SYSTEMTIME date{};
  date.wMonth = WORD(rule.getRuleMonth() + 1);
  // A fixed day of the month is marked by a nonzero year, which switch_in_year tests to tell it
  // from a weekday rule, where wYear stays 0 and wDay holds the week.
  if (rule.getDateRuleType() == icu::DateTimeRule::DOM) {
    date.wYear = WORD(annual.getStartYear());
    date.wDay = WORD(rule.getRuleDayOfMonth());
  } else {
    // ICU counts weekdays from Sunday = 1, SYSTEMTIME from Sunday = 0.
    date.wDayOfWeek = WORD(rule.getRuleDayOfWeek() - 1);
    date.wDay = week_of(rule);
  }
  date.wHour = WORD(millis / 3600000);
  date.wMinute = WORD(millis / 60000 % 60);
  date.wSecond = WORD(millis / 1000 % 60);
  date.wMilliseconds = WORD(millis % 1000);
  return date;
}

// Fills the information for the rules in force near the moment; answers whether the zone has
// daylight time then.
bool fill_information(const icu::BasicTimeZone& zone, UDate moment, TIME_ZONE_INFORMATION& info) {
  // The early returns rely on these zeros: a switch month of 0 tells has_daylight that there are
  // no switches, and StandardBias is never set apart from this.
  std::memset(&info, 0, sizeof info);
  fill_names(zone, info);
  icu::InitialTimeZoneRule* initial = nullptr;
  icu::AnnualTimeZoneRule* standard = nullptr;
  icu::AnnualTimeZoneRule* daylight = nullptr;
  UErrorCode status = U_ZERO_ERROR;
  zone.getSimpleRulesNear(moment, initial, standard, daylight, status);
  // ICU hands the rules over to the caller; the array frees them on each return path, and null
  // ones do no harm.
  std::unique_ptr<icu::TimeZoneRule> owned[] = {std::unique_ptr<icu::TimeZoneRule>(initial),
                                                std::unique_ptr<icu::TimeZoneRule>(standard),
                                                std::unique_ptr<icu::TimeZoneRule>(daylight)};
  if (U_FAILURE(status) || !initial) {
    info.Bias = -zone.getRawOffset() / 60000;
    return false;
  }
  // Without a pair of yearly rules the whole offset, any savings included, goes into Bias.
  if (!standard || !daylight) {
    info.Bias = -(initial->getRawOffset() + initial->getDSTSavings()) / 60000;
    return false;
  }
  int32_t raw = standard->getRawOffset();
  int32_t savings = daylight->getDSTSavings();
  // Bias is UTC minus local time in minutes, the reverse of ICU's sign: a zone one hour ahead gets
  // -60, and one hour of savings a DaylightBias of -60.
  info.Bias = -raw / 60000;
  info.DaylightBias = -savings / 60000;
  // Each switch is stated in the time that ends with it, so the savings go to the switch back to
  // standard time and 0 to the switch to daylight time.
  info.StandardDate = switch_date(*standard, raw, savings);
  info.DaylightDate = switch_date(*daylight, raw, 0);
  return true;
}

// ICU's UDate counts milliseconds from 1970; ticks are 100 ns units, and the part below a
// millisecond is dropped.
UDate udate_of(LONGLONG ticks) {
  return double((ticks - winapi::unix_epoch_ticks) / ticks_per_millisecond);
}

// The local time of a yearly switch in the given year.
LONGLONG switch_in_year(const SYSTEMTIME& rule, int year) {
  LONGLONG day;
  // The stored year only marks a fixed day; the date is worked out for the year asked for, with 29
  // February falling back to 28 in common years.
  if (rule.wYear != 0) {
    day = winapi::days_from_date(year, rule.wMonth,
                                 std::min<int>(rule.wDay, winapi::days_in_month(year, rule.wMonth)));
  } else {
    LONGLONG first = winapi::days_from_date(year, rule.wMonth, 1);
    // Adding 7 keeps the remainder from going negative. For the last Sunday of October 2024, the
    // 1st is a Tuesday: (0 - 2 + 7) % 7 = 5 gives the 6th, four more weeks pass the month's end,
    // and the loop below steps back to the 27th.
    day = first + (rule.wDayOfWeek - winapi::day_of_week(first) + 7) % 7 + (rule.wDay - 1) * 7;
    LONGLONG last = first + winapi::days_in_month(year, rule.wMonth) - 1;
    while (day > last) day -= 7;
  }
  return day * winapi::ticks_per_day +
         ((rule.wHour * 60 + rule.wMinute) * 60 + rule.wSecond) * 10000000LL +
         rule.wMilliseconds * ticks_per_millisecond;
}

// Must hold before switch_in_year is called, which needs real months.
bool has_daylight(const TIME_ZONE_INFORMATION& zone) {
  return zone.DaylightDate.wMonth != 0 && zone.StandardDate.wMonth != 0;
}

// Whether daylight time is in force at a moment given in UTC (from_local false) or in local
// wall-clock time (from_local true).
bool in_daylight(const TIME_ZONE_INFORMATION& zone, LONGLONG moment, bool from_local) {
  if (!has_daylight(zone)) return false;
  int year = winapi::system_time_from_ticks(moment).wYear;
  LONGLONG start = switch_in_year(zone.DaylightDate, year);
  LONGLONG end = switch_in_year(zone.StandardDate, year);
  // The switches are in wall-clock time, so for a UTC moment each is moved by the bias in force
  // just before it. With Bias and DaylightBias both -60, a start at 02:00 and an end at 03:00 both
  // become 01:00 UTC. Local moments are compared directly, so an hour repeated at the end counts
  // as daylight time.
  if (!from_local) {
    start += (zone.Bias + zone.StandardBias) * ticks_per_minute;
    end += (zone.Bias + zone.DaylightBias) * ticks_per_minute;
  }
  // When the start falls later in the year than the end, as in the southern hemisphere, daylight
  // time runs across New Year: with October to April, January is before the end and so inside.
  return start < end ? moment >= start && moment < end : moment >= start || moment < end;
}

// Ticks to add to UTC to get local time: biases of -60 and -60 give plus two hours in daylight
// time. The cast makes the product 64-bit, as two hours of ticks exceed 32 bits.
LONGLONG offset_of(const TIME_ZONE_INFORMATION& zone, bool daylight) {
  return -LONGLONG(zone.Bias + (daylight ? zone.DaylightBias : zone.StandardBias)) * ticks_per_minute;
}

bool valid_input(const SYSTEMTIME* in, const SYSTEMTIME* out) {
  return in && out && winapi::valid_system_time(*in);
}

}  // namespace

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION information) {
  if (!information) return winapi::fail(ERROR_INVALID_PARAMETER, TIME_ZONE_ID_INVALID);
  auto zone = winapi::host_time_zone();
  LONGLONG now = winapi::now_ticks();
  // The structure is filled even when the zone has no daylight time, and the test below reads the
  // dates just written, so the answer agrees with them.
  if (!fill_information(*zone, udate_of(now), *information)) return TIME_ZONE_ID_UNKNOWN;
  return in_daylight(*information, now, false) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL GetTimeZoneInformationForYear(WORD year, DYNAMIC_TIME_ZONE_INFORMATION* dynamic_zone,
                                   LPTIME_ZONE_INFORMATION information) {
  // Only the host zone is served, so a caller's own zone is refused.
  if (dynamic_zone || !information || year < 1601 || year > 30827)
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  // 1 July stands for the whole year when the rules are looked up. Whether there is daylight time
  // is not reported apart: the caller sees it in the switch months.
  LONGLONG mid_year = winapi::days_from_date(year, 7, 1) * winapi::ticks_per_day;
  fill_information(*winapi::host_time_zone(), udate_of(mid_year), *information);
  return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                     LPSYSTEMTIME local) {
  if (!valid_input(universal, local)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  LONGLONG utc = winapi::ticks_from_system_time(*universal);
  // A null zone means the host zone, with its offset at the converted moment rather than now.
  LONGLONG offset = zone ? offset_of(*zone, in_daylight(*zone, utc, false)) : winapi::local_offset_at(utc);
  // Ticks start in 1601, so a zone behind UTC can push the first hours of that year below zero;
  // the output is then left untouched.
  if (utc + offset < 0) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *local = winapi::system_time_from_ticks(utc + offset);
  return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local,
                                     LPSYSTEMTIME universal) {
  if (!valid_input(local, universal)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  LONGLONG wall = winapi::ticks_from_system_time(*local);
  // The offset depends on whether the wall-clock time itself lies in daylight time, since UTC is
  // not known yet.
  LONGLONG utc = zone ? wall - offset_of(*zone, in_daylight(*zone, wall, true)) : winapi::utc_from_local(wall);
  if (utc < 0) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *universal = winapi::system_time_from_ticks(utc);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time) {
  if (!file_time || !local_file_time) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  // The offset is the one in force now, not at the file's time: a January time converted in July
  // gets July's offset.
  LONGLONG offset = winapi::local_offset_at(winapi::now_ticks());
  *local_file_time = winapi::file_time_of(winapi::ticks_of(*file_time) + offset);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time) {
  if (!file_time || !local_file_time) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  // Also today's offset, so this undoes FileTimeToLocalFileTime as long as no switch comes between
  // the two calls.
  LONGLONG offset = winapi::local_offset_at(winapi::now_ticks());
  *file_time = winapi::file_time_of(winapi::ticks_of(*local_file_time) - offset);
  return TRUE;
}
