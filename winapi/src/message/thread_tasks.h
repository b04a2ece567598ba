// Work run on another thread inside its message retrieval: a posted thread message names a task
// of the layer's own list, which DispatchMessageW runs. Made-up messages name no task and run
// nothing. OLE calls drop targets of other threads this way.
#pragma once

#include <functional>

#include "windef.h"
#include "winuser.h"

namespace winapi::user {

// Runs the work on the thread: at once on the calling thread; otherwise queued there and, with
// wait, waited for (answering messages sent to this thread meanwhile) up to the time limit.
// False when the thread has no queue or the wait ran out (the work may still run later).
bool run_on_thread(DWORD thread, std::function<void()> work, bool wait, DWORD limit_ms = 10000);

// DispatchMessageW's part: true when the message was a task message (the task, if any, ran).
bool run_task_message(const MSG& msg);

}  // namespace winapi::user
