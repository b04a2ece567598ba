// WM_GETMINMAXINFO defaults and the maximised rectangle.
#include <algorithm>

#include "base/saturated.h"
#include "gdi/screen.h"
#include "user/min_max.h"
#include "user/monitors.h"
#include "user/non_client.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

// The area a maximised window fills: its monitor's work area, or its parent's client area.
RECT fill_area(const window& w) {
  if (w.is_child())
    if (window* p = find_window(w.parent)) return {0, 0, p->client_width(), p->client_height()};
  HMONITOR m = monitor_from_rect((w.style & WS_MINIMIZE) ? w.normal : w.rect, MONITOR_DEFAULTTONEAREST);
  for (const monitor& each : current_monitors())
    if (each.handle == m) return each.work;
  return current_monitors().front().work;
}

// A length between the track lengths: the maximum wins over a larger minimum, and lengths a
// window procedure answered below zero count as zero.
LONG track_clamped(LONG length, LONG minimum, LONG maximum) {
  maximum = std::max<LONG>(maximum, 0);
  return std::clamp<LONG>(length, std::clamp<LONG>(minimum, 0, maximum), maximum);
}

}  // namespace

bool asks_min_max(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }

SIZE clamp_to_track_size(HWND hwnd, SIZE size) {
  MINMAXINFO info = ask_min_max(hwnd);
  return {track_clamped(size.cx, info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
          track_clamped(size.cy, info.ptMinTrackSize.y, info.ptMaxTrackSize.y)};
}

MINMAXINFO ask_min_max(HWND hwnd) {
  MINMAXINFO info{};
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w) return info;
    RECT area = fill_area(*w);
    // The frame hidden beyond the work area is as wide as on the window's monitor.
    UINT dpi = w->is_child() ? UINT(current_screen_dpi().x) : w->dpi;
    LONG border = frame_insets(w->style, w->ex_style, false, dpi).left;
    info.ptMaxSize = {saturated(int64_t(area.right) - area.left + 2 * int64_t(border)),
                      saturated(int64_t(area.bottom) - area.top + 2 * int64_t(border))};
    info.ptMaxPosition = {-border, -border};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  }
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

RECT maximized_rect(HWND hwnd, const MINMAXINFO& info) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return {};
  RECT area = fill_area(*w);
  LONG x = add_saturated(area.left, info.ptMaxPosition.x), y = add_saturated(area.top, info.ptMaxPosition.y);
  return sized_rect(x, y, info.ptMaxSize.x, info.ptMaxSize.y);
}

}  // namespace winapi::user
