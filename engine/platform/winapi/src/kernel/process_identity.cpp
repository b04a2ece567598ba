// Process and thread ids.
#include <sys/syscall.h>
#include <unistd.h>

#include "processthreadsapi.h"

DWORD GetCurrentProcessId() { return DWORD(getpid()); }
DWORD GetCurrentThreadId() { return DWORD(gettid()); }
