// The nested loop of the window manager's own modal tracking (moving a window, dragging a
// scroll bar): the window holds the capture, the tracker sees each message first, and
// everything it passes is dispatched so that timers and paints go on.
#pragma once

#include <functional>

#include "winuser.h"

namespace winapi::user {

enum class capture_step { go_on, stop, pass };

// Runs until the tracker stops, the capture leaves the window or the window goes; a WM_QUIT
// ends the loop and is posted again. The capture is released at the end.
void run_capture_loop(HWND hwnd, const std::function<capture_step(const MSG&)>& track);

// Whether the message is the release of the primary (possibly swapped) button.
bool primary_button_up(UINT message);

}  // namespace winapi::user
