// The kernel's random source, read until the buffer is full.
#include "tool/os/strong_random.h"

#include <sys/random.h>

#include <cerrno>

namespace tool {

bool strong_random(tslice<uint8_t> out) {
  size_t filled = 0;
  while (filled < out.length) {
    ssize_t got = getrandom(out.start + filled, out.length - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += size_t(got);
  }
  return true;
}

}  // namespace tool
