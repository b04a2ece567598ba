// MsgWaitForMultipleObjects: waits for a message of the mask that arrived since the queue was
// last read, or for one of the handles. Kernel objects here cannot wake a queue, so handles
// are polled in 1 ms steps; waiting for all handles at once is not supported.
#include <algorithm>

#include "base/last_error.h"
#include "kernel/kernel_object.h"
#include "message/thread_queue.h"
#include "synchapi.h"
#include "sysinfoapi.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

// WAIT_OBJECT_0 + i for the first signalled handle, WAIT_TIMEOUT when none, WAIT_FAILED.
DWORD poll_handles(DWORD count, const HANDLE* handles) {
  for (DWORD i = 0; i < count; ++i) {
    winapi::kernel_object* object = winapi::object_of(handles[i]);
    if (!object) return WAIT_FAILED;
    if (object->wait(0) == WAIT_OBJECT_0) return WAIT_OBJECT_0 + i;
  }
  return WAIT_TIMEOUT;
}

}  // namespace

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds, DWORD mask) {
  if (count && (!handles || wait_all)) return winapi::fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  std::shared_ptr<thread_queue> q = current_queue();
  if (!count) return wait_for_messages(*q, mask, milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
  ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD signalled = poll_handles(count, handles);
    if (signalled != WAIT_TIMEOUT) return signalled;
    DWORD step = 1;
    if (milliseconds != INFINITE) {
      ULONGLONG spent = GetTickCount64() - start;
      if (spent >= milliseconds) return WAIT_TIMEOUT;
      step = DWORD(std::min<ULONGLONG>(1, milliseconds - spent));
    }
    if (wait_for_messages(*q, mask, step)) return WAIT_OBJECT_0 + count;
  }
}
