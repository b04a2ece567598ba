// UpdateLayeredWindow: a layered window's picture is a copy of the source's pixels kept with
// the window, with the constant alpha it is blended by; the screen composition shows it at the
// window's position. The window moves and resizes first, through the SetWindowPos sequence, so
// the picture and the rectangle it is shown in always agree.
#include <algorithm>
#include <cstring>

#include "base/last_error.h"
#include "display/display.h"
#include "gdi/gdi_objects.h"
#include "paint/region.h"
#include "user/window_object.h"
#include "winerror.h"
#include "winuser.h"

using namespace winapi::user;

namespace {

// The source's pixels of (from, size), transparent where it has none; opaque when `opaque`.
std::shared_ptr<winapi::gdi::bitmap_object> layered_picture(HDC source, POINT from, SIZE size, bool opaque) {
  winapi::gdi::dc_surface s;
  if (!winapi::gdi::surface_of(source, s)) return nullptr;
  auto picture = winapi::gdi::make_bitmap(int(size.cx), int(size.cy), 32, 4);
  if (!picture) return nullptr;
  int64_t left = int64_t(from.x) + s.state.viewport.x, top = int64_t(from.y) + s.state.viewport.y;
  RECT c = winapi::paint::rect_intersection(
      {LONG(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), LONG(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX)),
       LONG(std::clamp<int64_t>(left + size.cx, INT32_MIN, INT32_MAX)),
       LONG(std::clamp<int64_t>(top + size.cy, INT32_MIN, INT32_MAX))},
      s.clip);
  for (LONG y = c.top; y < c.bottom; ++y) {
    uint8_t* to = picture->row(int(y - top)) + size_t(c.left - left) * 4;
    std::memcpy(to, s.bitmap->row(int(y)) + size_t(c.left) * 4, size_t(c.right - c.left) * 4);
    if (opaque)
      for (LONG x = 0; x < c.right - c.left; ++x) to[x * 4 + 3] = 0xFF;
  }
  return picture;
}

bool is_layered(HWND hwnd, RECT& rect) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return false;
  rect = window_screen_rect(*w);
  return (w->ex_style & WS_EX_LAYERED) != 0;
}

}  // namespace

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* position, SIZE* size, HDC source, POINT* source_point, COLORREF,
                         BLENDFUNCTION* blend, DWORD flags) {
  RECT rect{};
  if (!is_layered(hwnd, rect)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  if ((flags & ~DWORD(ULW_ALPHA | ULW_OPAQUE)) || (size && (size->cx <= 0 || size->cy <= 0)) ||
      ((flags & ULW_ALPHA) && !blend) || (source && !size))
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::shared_ptr<winapi::gdi::bitmap_object> picture;
  if (source) {
    bool per_pixel = (flags & ULW_ALPHA) && blend->AlphaFormat == AC_SRC_ALPHA;
    picture = layered_picture(source, source_point ? *source_point : POINT{0, 0}, *size, !per_pixel);
    if (!picture) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  POINT at = position ? *position : POINT{rect.left, rect.top};
  SIZE extent = size ? *size : SIZE{rect.right - rect.left, rect.bottom - rect.top};
  if (at.x != rect.left || at.y != rect.top || extent.cx != rect.right - rect.left || extent.cy != rect.bottom - rect.top)
    SetWindowPos(hwnd, nullptr, at.x, at.y, extent.cx, extent.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    if (picture) w->layered = std::move(picture);
    w->layered_alpha = (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
  }
  winapi::display::current_display().window_presented(hwnd);
  return TRUE;
}
