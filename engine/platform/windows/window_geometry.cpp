// Window geometry and state: positions and sizes (a minimised or hidden window reports its
// restored place), invalidation, showing and enabling, the frame margins, placement and the
// end of the native window.
#include "gool/geom_limits.h"
#include "platform/windows/coordinates.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

// The restored place of a minimised or hidden window, else its window rectangle.
RECT geometry_outer_rect(HWND hwnd) {
  RECT r{};
  if (IsIconic(hwnd) || !IsWindowVisible(hwnd)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(hwnd, &placement)) return placement.rcNormalPosition;
  }
  GetWindowRect(hwnd, &r);
  return r;
}

}  // namespace

gool::point window::get_window_position() {
  if (!hwnd) return {};
  RECT r = geometry_outer_rect(hwnd);
  return {r.left, r.top};
}

gool::size window::get_window_size() {
  if (!hwnd) return {};
  RECT r = geometry_outer_rect(hwnd);
  return {r.right - r.left, r.bottom - r.top};
}

gool::point window::get_client_origin() {
  POINT p{0, 0};
  if (hwnd) window_to_screen(hwnd, p, get_window_controls_mode() == 0);
  return {p.x, p.y};
}

gool::size window::get_client_size() {
  if (client_size.width > 0 && client_size.height > 0) return client_size;
  RECT r{};
  if (hwnd) GetClientRect(hwnd, &r);
  client_size = {r.right - r.left, r.bottom - r.top};
  return client_size;
}

void window::invalidate_rect(const gool::rect& area) {
  if (!hwnd) return;
  gool::rect r = area;
  if (r.is_empty()) {
    gool::size size = get_client_size();
    r = {0, 0, size.width, size.height};
  }
  dirty_area.unite(r);
  RECT native{r.left, r.top, r.right, r.bottom};
  InvalidateRect(hwnd, &native, FALSE);
}

void window::update_now() {
  if (hwnd) UpdateWindow(hwnd);
}

bool window::is_shown() {
  if (!hwnd || !IsWindowVisible(hwnd)) return false;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(hwnd, &placement);
  return placement.showCmd != SW_SHOWMINIMIZED && placement.showCmd != SW_MINIMIZE;
}

void window::enable(bool on) {
  html::view::enable(on);
  if (hwnd && bool(IsWindowEnabled(hwnd)) != on) EnableWindow(hwnd, on);
}

bool window::is_enabled() { return html::view::is_enabled() && hwnd && IsWindowEnabled(hwnd); }

gool::rect window::get_frame_margins() {
  if (!hwnd || get_window_controls_mode() != 0) return {};
  DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  DWORD ex_style = DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE));
  if (IsZoomed(hwnd)) style &= ~DWORD(WS_THICKFRAME);
  RECT r{0, 0, 100, 100};
  if (system_functions::adjust_window_rect_ex_for_dpi().bind())
    system_functions::adjust_window_rect_ex_for_dpi()(&r, style, FALSE, ex_style, UINT(get_resolution().x));
  else
    AdjustWindowRectEx(&r, style, FALSE, ex_style);
  return {-r.left, -r.top, r.right - 100, r.bottom - 100};
}

bool window::set_window_rect(const gool::rect& place, bool client) {
  if (!hwnd) return false;
  placement_set = 1;
  gool::rect r = place;
  bool framed = client && get_window_controls_mode() == 0;
  gool::point before = get_resolution();
  if (framed) r = gool::outset(r, get_frame_margins());
  MoveWindow(hwnd, r.left, r.top, r.width(), r.height(), FALSE);
  // A client area placed on a monitor of another resolution gets that monitor's frame, so that
  // it lies where it was asked to.
  if (framed && get_resolution() != before) r = gool::outset(place, get_frame_margins());
  MoveWindow(hwnd, r.left, r.top, r.width(), r.height(), TRUE);
  return true;
}

void window::destroy_window() {
  if (!hwnd) return;
  destroying_window = 1;
  DestroyWindow(hwnd);
}

}  // namespace mswin
