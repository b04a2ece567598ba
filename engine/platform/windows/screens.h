// The monitors of the system as the script window module and the view ask for them.
#pragma once

#include <windows.h>

#include "gool/bitmap.h"
#include "html/view/screen_info.h"

namespace mswin {

// Monitor n in enumeration order (n < 0: the whole virtual screen, with equal monitor and work
// rectangles); false for an index past the monitors.
bool get_screen_info(int n, html::screen_info& info);
// The descriptive name of monitor n's display, "monitor n" when the system names none.
tool::ustring get_monitor_name(int n);
// The monitor's effective resolution; false without GetDpiForMonitor, when it fails, or when
// the monitor reports a resolution below 1 (none).
bool get_monitor_dpi(HMONITOR monitor, gool::point& dpi);
// The index of the monitor nearest the window in enumeration order; -1 without one.
int get_window_monitor(HWND window);
// A new bitmap of monitor n's pixels as the screen shows them; null for an index past the
// monitors or when the screen cannot be read.
tool::handle<gool::bitmap> capture_screen(int n);

}  // namespace mswin
