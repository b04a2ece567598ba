// The bounds of the calling thread's stack, from the thread's attributes (the main thread's
// are the stack's current mapping, which the system may still grow to its limit).
#include <pthread.h>

#include "processthreadsapi.h"

void GetCurrentThreadStackLimits(PULONG_PTR low_limit, PULONG_PTR high_limit) {
  void* base = nullptr;
  size_t size = 0;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
  }
  *low_limit = ULONG_PTR(base);
  *high_limit = ULONG_PTR(base) + size;
}
