// Device contexts of windows: they draw into the window's backing image, clipped to the
// client area (or the paint rectangle); a mirrored window's context starts with LAYOUT_RTL.
#pragma once

#include "windef.h"

namespace winapi::user {

struct window;

// Under the window lock; clip in client coordinates.
HDC open_window_dc(window& w, const RECT& clip);
// Forgets a window's context and tells the display about the new pixels; false when hdc is
// not a context of that window.
bool close_window_dc(HWND hwnd, HDC hdc);

}  // namespace winapi::user
