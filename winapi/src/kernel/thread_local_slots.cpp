// Thread-local slots over POSIX keys: a new slot reads null on every thread, as on Windows.
// Tests can make the next stores fail, as they do on Windows when memory runs out.
#include <limits.h>
#include <pthread.h>

#include <atomic>

#include "base/last_error.h"
#include "kernel/thread_local_slots.h"
#include "processthreadsapi.h"
#include "winerror.h"

namespace winapi {
namespace {
std::atomic<unsigned> failing_stores{0};
}

void fail_thread_local_stores(unsigned count) { failing_stores = count; }

}  // namespace winapi

static_assert(sizeof(pthread_key_t) <= sizeof(DWORD));

DWORD TlsAlloc() {
  pthread_key_t key;
  if (pthread_key_create(&key, nullptr) != 0) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, TLS_OUT_OF_INDEXES);
  return DWORD(key);
}

BOOL TlsFree(DWORD index) {
  if (pthread_key_delete(pthread_key_t(index)) != 0) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
  if (index >= PTHREAD_KEYS_MAX) return winapi::fail(ERROR_INVALID_PARAMETER, LPVOID(nullptr));
  winapi::set_last_error(ERROR_SUCCESS);  // callers tell a stored null from a failure by this
  return pthread_getspecific(pthread_key_t(index));
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
  for (unsigned left = winapi::failing_stores; left > 0;)
    if (winapi::failing_stores.compare_exchange_weak(left, left - 1)) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
  if (index >= PTHREAD_KEYS_MAX || pthread_setspecific(pthread_key_t(index), value) != 0)
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return TRUE;
}
