// QueueUserWorkItem: the program's work items run on the layer's worker, in the order they
// were queued; the flags only tell the pool how to size itself, which one worker need not.
#include "kernel/work_queue.h"
#include "errhandlingapi.h"
#include "threadpoollegacyapiset.h"
#include "winerror.h"

BOOL QueueUserWorkItem(LPTHREAD_START_ROUTINE function, PVOID context, ULONG) {
  if (!function) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!winapi::kernel::queue_work([function, context] { function(context); })) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}
