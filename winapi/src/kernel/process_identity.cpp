// Process and thread ids, and the processors the process may run on.
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "winerror.h"

// Answers identity queries from Linux system calls and builds processor masks with one bit per
// processor.
DWORD GetCurrentProcessId() { return DWORD(getpid()); }
DWORD GetCurrentThreadId() { return DWORD(gettid()); }

// A fixed marker, not a registered object, which GetProcessAffinityMask compares against.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(intptr_t(-1)); }

BOOL GetProcessAffinityMask(HANDLE process, DWORD_PTR* process_mask, DWORD_PTR* system_mask) {
  if (process != GetCurrentProcess() || !process_mask || !system_mask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Four processors online set bits 0 to 3, 0xF. The allowed bits are merged in as well, so the
  // process mask stays a subset of the system mask.
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  DWORD_PTR mine = 0, all = 0;
  for (int cpu = 0; cpu < 64; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) mine |= DWORD_PTR(1) << cpu;
    if (cpu < online) all |= DWORD_PTR(1) << cpu;
  }
  *process_mask = mine;
  *system_mask = all | mine;
  return TRUE;
}
