// Changes of a window's update region, under the window lock; a region that becomes
// non-empty wakes the window's thread for WM_PAINT.
#pragma once

#include "windef.h"

namespace winapi::user {

struct window;

// rect in client coordinates; null: the whole client area.
void invalidate_locked(window& w, const RECT* rect, bool erase);
void validate_locked(window& w, const RECT* rect);

}  // namespace winapi::user
