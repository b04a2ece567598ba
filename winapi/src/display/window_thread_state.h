// What a headless run asks of the thread of a window before it counts the application as
// settled or plays the next step: whether its input was handled and whether a timer is due.
#pragma once

#include "windef.h"

namespace winapi::display {

// Waits (at most `limit_ms`) until the window's thread has taken the input and the activation
// changes queued to it, then until it answers a message sent after that, which it does at its
// next retrieval, once their handling is over (a retrieval under way may answer a message
// before it looks at activations again, hence both waits). False when the queue is gone or the time ran out.
bool input_handled(HWND window, int limit_ms);
// Waits (at most `limit_ms`) until the window's thread has worked off the messages posted to it
// so far, such as the characters that translating a key posted: what the input asked is done,
// a dialog that a key closed closed. False when the queue is gone or the time ran out.
bool posted_handled(HWND window, int limit_ms);

// Whether the window's thread has a timer that is due and not yet taken.
bool timer_due(HWND window);
// Whether the window's thread has a timer set at all.
bool timer_armed(HWND window);

}  // namespace winapi::display
