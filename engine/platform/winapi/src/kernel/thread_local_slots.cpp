// Thread-local slots over POSIX keys: a new slot reads null on every thread, as on Windows.
#include <limits.h>
#include <pthread.h>

#include "base/last_error.h"
#include "processthreadsapi.h"
#include "winerror.h"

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
  if (index >= PTHREAD_KEYS_MAX || pthread_setspecific(pthread_key_t(index), value) != 0)
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return TRUE;
}
