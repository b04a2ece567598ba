// WM_DPICHANGED after a move or resize onto a monitor of another resolution.
#include "user/dpi_change.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/saturated.h"
#include "user/monitors.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

// A length at the new resolution; a monitor reporting no resolution keeps lengths as they are.
LONG dpi_scaled(int64_t length, UINT from, UINT to) {
  int64_t v = from == 0 || to == 0 ? length : length * to / from;
  return LONG(std::clamp<int64_t>(v, 0, std::numeric_limits<LONG>::max()));
}

}  // namespace

void follow_monitor_dpi(HWND hwnd) {
  RECT r;
  UINT old_dpi = 0, new_dpi = 0;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w || w->is_child() || w->dpi_changing || (w->style & WS_MINIMIZE)) return;
    r = w->rect;
    if (!monitor_dpi(monitor_from_rect(r, MONITOR_DEFAULTTONEAREST), new_dpi) || new_dpi == w->dpi) return;
    old_dpi = w->dpi;
    w->dpi = new_dpi;
    w->dpi_changing = true;
  }
  RECT suggested{r.left, r.top, add_saturated(r.left, dpi_scaled(int64_t(r.right) - r.left, old_dpi, new_dpi)),
                 add_saturated(r.top, dpi_scaled(int64_t(r.bottom) - r.top, old_dpi, new_dpi))};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi), reinterpret_cast<LPARAM>(&suggested));
  window_guard guard(window_lock());
  if (window* w = find_window(hwnd)) w->dpi_changing = false;
}

}  // namespace winapi::user
