// What the notification-area code shares with the dispatcher and its tests.
#pragma once

#include <windows.h>

#include "tool/text/string.h"

namespace mswin {

// The message number of "TaskbarCreated": 0 until a window's first tray icon registers it.
UINT taskbar_created_message();

// How much of a tooltip fits in `room` units without cutting a surrogate pair in two.
size_t tray_tip_length(tool::wchars tip, size_t room);

}  // namespace mswin
