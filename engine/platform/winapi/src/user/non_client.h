// The non-client area of Windows 10 windows: frame and caption thickness by style, and the
// default hit test.
#pragma once

#include "windef.h"

namespace winapi::user {

// The thickness of each side of the non-client area (as positive numbers) at the resolution.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu, UINT dpi);

// The WM_NCHITTEST answer for a screen point, given the window's and the client's screen
// rectangles and the styles.
LRESULT default_hit_test(POINT p, const RECT& window, const RECT& client, DWORD style, DWORD ex_style);

}  // namespace winapi::user
