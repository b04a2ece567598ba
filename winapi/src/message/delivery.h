// Calling window procedures: directly on the window's own thread, through the owner's queue
// from other threads.
#pragma once

#include "winuser.h"

namespace winapi::user {

// Calls the procedure of a window of the calling thread; 0 when the window is gone.
LRESULT deliver_to_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Posts to the queue of the window's thread (hwnd NULL: the calling thread's); false with the
// last error set when the window is unknown. `first` puts it before the messages waiting.
bool post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool first = false);

}  // namespace winapi::user
