// The sizes a window may take: the defaults of WM_GETMINMAXINFO and the asking.
#pragma once

#include "winuser.h"

namespace winapi::user {

// The defaults, then the window's answer to WM_GETMINMAXINFO. Maximised windows fill the work
// area of their monitor with their sizing frame outside it; child windows fill their parent.
MINMAXINFO ask_min_max(HWND hwnd);

// Whether the window's size is held to its track sizes: sizable or top-level windows.
bool asks_min_max(DWORD style);

// The size held between the window's track sizes.
SIZE clamp_to_track_size(HWND hwnd, SIZE size);

// The window's rectangle (in its parent's coordinates) when maximised.
RECT maximized_rect(HWND hwnd, const MINMAXINFO& info);

}  // namespace winapi::user
