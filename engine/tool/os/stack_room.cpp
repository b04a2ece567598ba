// The thread's stack bounds are asked of the system once per thread (for the main thread that
// reads the process's mappings); the frame address is compared with them on every call.
#include "tool/os/stack_room.h"

#include <processthreadsapi.h>

#include <cstdint>

namespace tool {

namespace {

struct stack_bounds {
  ULONG_PTR low = 0, high = 0;
};

const stack_bounds& thread_stack_bounds() {
  thread_local const stack_bounds bounds = [] {
    stack_bounds b;
    GetCurrentThreadStackLimits(&b.low, &b.high);
    return b;
  }();
  return bounds;
}

}  // namespace

size_t stack_left() {
  const stack_bounds& b = thread_stack_bounds();
  auto here = ULONG_PTR(__builtin_frame_address(0));
  if (b.low == 0 || here > b.high) return SIZE_MAX;
  return here <= b.low ? 0 : size_t(here - b.low);
}

bool stack_running_low() {
  const stack_bounds& b = thread_stack_bounds();
  return b.low != 0 && stack_left() < (b.high - b.low) / 4;
}

}  // namespace tool
