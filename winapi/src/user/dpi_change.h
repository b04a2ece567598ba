// The resolution of a top-level window follows the monitor it lies on.
#pragma once

#include "windef.h"

namespace winapi::user {

// When the window now lies mostly on a monitor of another resolution: WM_DPICHANGED with the
// new resolution in both words of wParam and, in lParam, the window's rectangle scaled to it
// from its top-left corner.
void follow_monitor_dpi(HWND hwnd);

}  // namespace winapi::user
