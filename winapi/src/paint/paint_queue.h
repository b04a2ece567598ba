// The WM_PAINT part of message retrieval: windows of a thread with an update region.
#pragma once

#include "winuser.h"

namespace winapi::user {

struct thread_queue;

// The first visible window of the thread (parents before their children) whose update region
// is not empty and that passes the window filter; null when none.
HWND window_needing_paint(thread_queue& q, HWND filter);

}  // namespace winapi::user
