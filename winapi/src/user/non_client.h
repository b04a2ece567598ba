// The non-client area of Windows 10 windows: frame and caption thickness by style, and the
// default hit test.
#pragma once

#include "windef.h"

namespace winapi::user {

// The thickness of each side of the non-client area (as positive numbers) at the resolution.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu, UINT dpi);

struct window;
// Right and bottom edges excluded.
inline bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
// The frame of the window's style with its menu bar and scroll bars: what its default
// WM_NCCALCSIZE takes off the window rectangle.
RECT client_insets(const window& w, UINT dpi);
// The screen rectangles of the menu bar and of a scroll bar (SB_HORZ, SB_VERT); empty when
// the window has none.
RECT menu_bar_rect(const window& w);
RECT scroll_bar_rect(const window& w, int bar);

// The WM_NCHITTEST answer for a screen point, given the window's and the client's screen
// rectangles and the styles.
LRESULT default_hit_test(POINT p, const RECT& window, const RECT& client, DWORD style, DWORD ex_style);

}  // namespace winapi::user
