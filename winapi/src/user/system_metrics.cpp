// GetSystemMetrics and GetSystemMetricsForDpi: the values of a Windows 10 machine at 96 pixels
// per inch. Sizes of the interface scale with the resolution (the screen's, or the one given);
// the screen and monitor values come from the virtual monitors. Tests replace any answer.
#include <algorithm>

#include "base/saturated.h"
#include "gdi/screen.h"
#include "user/device_state.h"
#include "user/monitors.h"
#include "user/system_settings.h"
#include "winuser.h"

namespace {

// A size at 96 pixels per inch, or -1 for a metric that is not a size.
int size_at_96(int index) {
  switch (index) {
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYCAPTION: case SM_CYSMCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXPADDEDBORDER: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CYMENU: return 20;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    case SM_CXMIN: case SM_CXMINTRACK: return 136;
    case SM_CYMIN: case SM_CYMINTRACK: return 39;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    default: return -1;
  }
}

RECT virtual_screen() {
  RECT v{0, 0, 0, 0};
  bool first = true;
  for (const auto& m : winapi::user::current_monitors()) {
    if (first) v = m.area, first = false;
    v = {std::min(v.left, m.area.left), std::min(v.top, m.area.top), std::max(v.right, m.area.right),
         std::max(v.bottom, m.area.bottom)};
  }
  return v;
}

// The width or height of r with `extra` added, in 64 bits: monitors may lie at both ends of the
// coordinate range.
int width(const RECT& r, int extra = 0) { return winapi::subtract_saturated(r.right, int64_t(r.left) - extra); }
int height(const RECT& r, int extra = 0) { return winapi::subtract_saturated(r.bottom, int64_t(r.top) - extra); }

// Metrics of the screen, the monitors and the mouse.
int screen_metric(int index) {
  auto monitors = winapi::user::current_monitors();
  const RECT& primary = monitors.front().area;
  const RECT& work = monitors.front().work;
  RECT v = virtual_screen();
  int frame = 2 * (4 + 4);
  switch (index) {
    case SM_CXSCREEN: return width(primary);
    case SM_CYSCREEN: return height(primary);
    case SM_CXFULLSCREEN: return width(work);
    case SM_CYFULLSCREEN: return height(work, -23);
    case SM_CXMAXIMIZED: return width(work, frame);
    case SM_CYMAXIMIZED: return height(work, frame);
    case SM_CXMAXTRACK: return width(v, frame + 8);
    case SM_CYMAXTRACK: return height(v, frame + 8);
    case SM_XVIRTUALSCREEN: return v.left;
    case SM_YVIRTUALSCREEN: return v.top;
    case SM_CXVIRTUALSCREEN: return width(v);
    case SM_CYVIRTUALSCREEN: return height(v);
    case SM_CMONITORS: return int(monitors.size());
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: return 1;
    case SM_SWAPBUTTON: return winapi::user::buttons_swapped() ? 1 : 0;
    default: return 0;
  }
}

int metric(int index, int dpi) {
  if (auto set = winapi::user::metric_override(index)) return *set;
  int size = size_at_96(index);
  if (size < 0) return screen_metric(index);
  return dpi > 0 ? (size * dpi + 48) / 96 : size;
}

}  // namespace

int GetSystemMetrics(int index) { return metric(index, winapi::current_screen_dpi().x); }

int GetSystemMetricsForDpi(int index, UINT dpi) { return metric(index, int(dpi)); }

UINT GetDoubleClickTime() { return 500; }
