// The dispatcher's thread-local slot, allocated once per process on first use; running out of
// slots aborts.
#include "tool/async/thread_slot.h"

#include <processthreadsapi.h>

#include <cstdio>
#include <cstdlib>

namespace tool::async {

uint32_t dispatcher_slot() {
  static const DWORD slot = [] {
    DWORD s = TlsAlloc();
    if (s == TLS_OUT_OF_INDEXES) {
      std::fputs("dispatch: no thread-local slot for the dispatcher\n", stderr);
      std::abort();
    }
    return s;
  }();
  return slot;
}

}  // namespace tool::async
