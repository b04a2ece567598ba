// The monitors: those of the display's windowing system (the sdl display's screens), else one
// virtual monitor of 1920 x 1080 whose work area leaves a 40-pixel task bar at the bottom; and
// more that tests add.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace winapi::user {

struct monitor {
  HMONITOR handle;
  RECT area;
  RECT work;
  std::u16string device;
  UINT dpi = 96;  // effective pixels per inch (0 allowed: a monitor that reports none)
};

// Primary first.
std::vector<monitor> current_monitors();
HMONITOR add_monitor(const RECT& area, const RECT& work, UINT dpi = 96);
// The effective resolution of the monitor; false for a handle that is no monitor.
bool monitor_dpi(HMONITOR handle, UINT& dpi);
// Back to the display's monitors, or the one virtual monitor.
void reset_monitors();
// The primary monitor's work area (empty ones allowed); reset_monitors puts it back.
void set_primary_work_area(const RECT& work);
// The monitor nearest the rectangle (or containing most of it), by the documented rules.
HMONITOR monitor_from_rect(const RECT& r, DWORD flags);

}  // namespace winapi::user
