// A press on a frame scroll bar, tracked as Windows' default window procedure does.
#pragma once

#include "winuser.h"

namespace winapi::user {

// The arrows send SB_LINEUP or SB_LINEDOWN, the areas beside the thumb SB_PAGEUP or
// SB_PAGEDOWN (once each: no auto-repeat), and the thumb follows the pointer with
// SB_THUMBTRACK and its track position until the button goes up (SB_THUMBPOSITION); every
// press ends with SB_ENDSCROLL.
LRESULT track_scroll_bar(HWND hwnd, int bar, POINT at);

}  // namespace winapi::user
