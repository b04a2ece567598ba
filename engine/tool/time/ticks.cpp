// Milliseconds since the first reading of the performance counter, converted through whole
// microseconds so that large counts neither overflow nor lose precision. A counter of whole
// kilohertz (a nanosecond one among them) needs one division, which gives the same count; the
// clock is read for every timer armed and fired, and three divisions by a variable cost more
// than the rest of the reading.
#include <profileapi.h>

#include <cstdint>

#include "tool/time/ticks.h"

namespace tool {

namespace {
constexpr int64_t nanosecond_counts_per_ms = 1000000;

struct clock_origin {
  int64_t frequency;
  int64_t origin;
  // The counts in a millisecond, or 0 when a millisecond is no whole number of counts.
  int64_t per_ms;
  clock_origin() {
    LARGE_INTEGER f, o;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&o);
    frequency = f.QuadPart;
    origin = o.QuadPart;
    per_ms = frequency % 1000 == 0 ? frequency / 1000 : 0;
  }
};
}  // namespace

uint64_t ticks_ms() {
  static const clock_origin clock;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  int64_t elapsed = now.QuadPart - clock.origin;
  // A constant divisor compiles to a multiplication.
  if (clock.per_ms == nanosecond_counts_per_ms) return uint64_t(elapsed / nanosecond_counts_per_ms);
  if (clock.per_ms != 0) return uint64_t(elapsed / clock.per_ms);
  // whole microseconds first, then milliseconds
  int64_t us = elapsed / clock.frequency * 1000000 + elapsed % clock.frequency * 1000000 / clock.frequency;
  return uint64_t(us / 1000);
}

}  // namespace tool
