// Sleep: 0 gives up the rest of the time slice; INFINITE never returns.
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "synchapi.h"

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) pause();
  }
  timespec remaining{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}
