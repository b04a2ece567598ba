// Critical sections over recursive POSIX mutexes: the same thread may enter again, and must
// leave as many times as it entered.
#include <pthread.h>

#include <new>

#include "synchapi.h"

namespace {

// Places each pthread mutex inside the caller's own CRITICAL_SECTION bytes, so these two checks
// must hold for the storage to fit it. InitializeCriticalSection has to run before the other
// calls, and DeleteCriticalSection ends the mutex's life.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

pthread_mutex_t* mutex_of(LPCRITICAL_SECTION cs) {
  // The mutex was made by placement new in raw bytes, so launder is needed to reach it lawfully
  // through the array's address.
  return std::launder(reinterpret_cast<pthread_mutex_t*>(cs->opaque));
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (cs->opaque) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD) {
  InitializeCriticalSection(cs);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_lock(mutex_of(cs)); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  // Zero also comes back when the calling thread already owns the mutex, and that entry needs its
  // own leave.
  return pthread_mutex_trylock(mutex_of(cs)) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_unlock(mutex_of(cs)); }

void DeleteCriticalSection(LPCRITICAL_SECTION cs) { pthread_mutex_destroy(mutex_of(cs)); }
