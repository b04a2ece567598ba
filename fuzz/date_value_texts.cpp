// Date, time and zone texts as the calendar and the date and time inputs read them: the bytes
// as a narrow date text, and widened unit by unit as a date, a time and a "timezone" offset. A
// date that reads with a day is valid and its instant splits back into it; a month alone leaves
// the day 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "html/behaviors/date_values.h"
#include "html/behaviors/zone_offset.h"

namespace {

void check_read_date(const html::behavior::calendar_date& d, bool read) {
  if (!read || d.day == 0) return;
  if (!d.is_valid()) abort();
  tool::date_time midnight = tool::date_time::from_fields(d.year, d.month, d.day, 0, 0, 0);
  tool::date_time::parts p = midnight.to_parts();
  if (p.year != d.year || p.month != d.month || p.day != d.day || p.hour != 0) abort();
  // An instant the ticks cannot hold is empty.
  int64_t utc = 0;
  bool fits = !__builtin_sub_overflow(midnight.ticks, d.zone_offset, &utc);
  if (d.to_date_time().ticks != (fits ? utc : 0)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string narrow(reinterpret_cast<const char*>(data), size);
  std::u16string wide(narrow.begin(), narrow.end());
  html::behavior::calendar_date d;
  check_read_date(d, d.parse(narrow.c_str()));
  html::behavior::calendar_date w;
  check_read_date(w, w.parse(wide.c_str()));
  html::behavior::clock_time t;
  t.parse(wide.c_str());
  int64_t offset = html::behavior::parse_zone_offset(tool::wchars(wide.data(), wide.size()));
  html::behavior::calendar_date zoned{0, 0, 0, offset};
  check_read_date(zoned, zoned.parse(narrow.c_str()));
  return 0;
}
