// WM_PARENTNOTIFY: a child window's creation and destruction, told to its ancestors up to the
// first top-level window or the first without WS_EX_NOPARENTNOTIFY.
#pragma once

#include "winuser.h"

namespace winapi::user {

void notify_parent(HWND child, UINT event);

}  // namespace winapi::user
