// The activation model: each thread's active top-level window, the foreground window, and the
// sequences that move them when windows are shown, clicked, hidden, minimised, disabled or
// destroyed.
#pragma once

#include "winuser.h"

namespace winapi::user {

struct thread_queue;

// Makes a top-level window of the calling thread active. It comes to the top of the z-order;
// the window losing the activation gets WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE), then
// the window gets WM_NCACTIVATE(TRUE) and WM_ACTIVATE(`how`, WA_ACTIVE or WA_CLICKACTIVE), whose
// default processing gives it the focus; a focus left outside it is taken away. It becomes the
// foreground window when `foreground` is set or the thread is in front already. False for a
// window that cannot be active (a child, a disabled window, another thread's).
bool activate_window(HWND hwnd, WORD how, bool foreground);

// The thread's active window loses the activation to `other` (another thread's window, or
// none); leaving the application also sends WM_ACTIVATEAPP(FALSE) to the thread's windows.
void lose_activation(thread_queue& me, HWND other, bool leaving_application);

enum class leaving_reason { hidden, minimized, disabled, destroyed };
// A window stops being able to hold the activation or the focus. An active top-level window
// passes the activation to its owner or the next window of its thread in the z-order; a focus
// inside the window goes to the parent of a hidden or destroyed child window, and to no window
// otherwise. For a window of another thread, that thread is asked to check.
void window_leaving(HWND hwnd, leaving_reason why);

// Serves what other threads asked of this thread's activation; message retrieval calls it.
void serve_activation_requests(thread_queue& q);

// The test trigger: another application takes the foreground (false) or gives it back (true).
void switch_application(bool ours);

}  // namespace winapi::user
