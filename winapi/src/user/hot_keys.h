// The process's hot keys, which key input consults before it queues a key press.
#pragma once

#include "winuser.h"

namespace winapi::user {

// A key going down (a repeat when it was down already) with the modifiers now held: true when a
// registration took it, posting WM_HOTKEY unless it is a repeat of a MOD_NOREPEAT key; the
// key's own messages are then not made.
bool take_hot_key(UINT virtual_key, bool repeat);

}  // namespace winapi::user
