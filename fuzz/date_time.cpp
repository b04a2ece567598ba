// Date and time text: ISO 8601 (narrow and wide) and time-zone offsets, with a round trip of
// every date that reads, and calendar parts built from raw bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tool/containers/array.h"
#include "tool/time/date_time.h"
#include "tool/text/string.h"

using tool::date_time;

namespace {

void check_round_trip(const date_time& t, unsigned flags) {
  unsigned plain = flags & ~unsigned(date_time::ISO_TIME_ZONE);
  date_time::parts p = t.to_parts();
  if (!(plain & date_time::ISO_DATE) || p.year < 1 || p.year > date_time::max_year) return;
  // The parts the text keeps: the time only with ISO_TIME, seconds only with ISO_SECONDS.
  date_time::parts kept;
  kept.year = p.year;
  kept.month = p.month;
  kept.day = p.day;
  if (plain & date_time::ISO_TIME) kept.hour = p.hour, kept.minute = p.minute;
  if (plain & date_time::ISO_SECONDS) kept.second = p.second;
  date_time expect;
  date_time::from_parts(kept, expect);
  unsigned again = 0;
  date_time back = date_time::parse_iso(t.to_iso(plain), again);
  if (again != plain || back.ticks != expect.ticks) abort();
}

void check_parts(const uint8_t* data, size_t size) {
  date_time::parts p;
  if (size < sizeof p) return;
  std::memcpy(&p, data, sizeof p);
  date_time t{123, 0};
  if (!date_time::from_parts(p, t)) return;
  date_time::parts q = t.to_parts();
  date_time back;
  // Carried parts may land in a year the parts themselves could not name.
  bool nameable = q.year >= date_time::min_year && q.year <= date_time::max_year;
  if (nameable && (!date_time::from_parts(q, back) || back.ticks != t.ticks)) abort();
  t.set_month(p.day);
  t.set_day(p.month);
  t.to_iso(p.hour & 0x17);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::chars text(reinterpret_cast<const char*>(data), size);
  unsigned flags = 0;
  date_time t = date_time::parse_iso(text, flags);
  if (flags) check_round_trip(t, flags);
  else if (t.ticks != 0) abort();

  tool::array<char16_t> wide(size / 2);
  if (size >= 2) std::memcpy(wide.data(), data, size / 2 * 2);
  date_time::parse_iso_w(wide.to_slice(), flags);

  tool::parse_time_zone(text);
  check_parts(data, size);
  return 0;
}
