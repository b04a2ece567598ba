// Milliseconds since the first reading of the performance counter, converted through whole
// microseconds so that large counts neither overflow nor lose precision.
#include <profileapi.h>

#include <cstdint>

#include "tool/time/ticks.h"

namespace tool {

namespace {
struct clock_origin {
  int64_t frequency;
  int64_t origin;
  clock_origin() {
    LARGE_INTEGER f, o;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&o);
    frequency = f.QuadPart;
    origin = o.QuadPart;
  }
};
}  // namespace

uint64_t ticks_ms() {
  static const clock_origin clock;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  int64_t elapsed = now.QuadPart - clock.origin;
  // whole microseconds first, then milliseconds
  int64_t us = elapsed / clock.frequency * 1000000 + elapsed % clock.frequency * 1000000 / clock.frequency;
  return uint64_t(us / 1000);
}

}  // namespace tool
