// Running a posted call and signalling its waiter exactly once, whether it ran or was dropped; a
// signal that fails aborts, since the waiter would hang.
#include "tool/async/posted_call.h"

#include <synchapi.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tool::async {

posted_call::~posted_call() { signal(false); }

void posted_call::run() {
  call_();
  signal(true);
}

void posted_call::signal(bool ran) {
  HANDLE done = std::exchange(done_, nullptr);
  if (!done) return;
  if (ran_) *ran_ = ran;
  // The waiter may free the flag and the semaphore as soon as this returns.
  if (!ReleaseSemaphore(done, 1, nullptr)) {
    std::fputs("dispatch: cannot signal a posted call's semaphore\n", stderr);
    std::abort();
  }
}

}  // namespace tool::async
